# Run by `cmake --install` (and so by cpack): installs the game as Debian's own packages carry
# their programs: stripped of its debugging information (and of the compiler's .comment), and
# that information apart, compressed, under lib/debug/.build-id/, where debuggers look it up by
# the program's build id (the -dbgsym package). Set before it runs: TC_SPLIT (game or debug),
# TC_EXE (the built program), TC_WORK (a folder of the build), TC_BINDIR, CMAKE_STRIP,
# CMAKE_OBJCOPY, CMAKE_READELF.
# A folder of this install's own: installs may run side by side (tests, cpack).
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
string(RANDOM LENGTH 16 tc_tag)
set(TC_WORK ${TC_WORK}/${tc_tag})
file(MAKE_DIRECTORY ${TC_WORK})
if(TC_SPLIT STREQUAL "game")
  set(out ${TC_WORK}/toothclinic)
  execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note -o ${out} ${TC_EXE}
    COMMAND_ERROR_IS_FATAL ANY)
  if(IS_ABSOLUTE "${TC_BINDIR}")
    set(dest "${TC_BINDIR}")
  else()
    set(dest "${CMAKE_INSTALL_PREFIX}/${TC_BINDIR}")
  endif()
  file(INSTALL DESTINATION "${dest}" TYPE PROGRAM FILES ${out})
else()
  execute_process(COMMAND ${CMAKE_READELF} -n ${TC_EXE} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${TC_EXE} has no build id: its debugging information cannot be found by it")
  endif()
  set(out ${TC_WORK}/${CMAKE_MATCH_2}.debug)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --only-keep-debug --compress-debug-sections ${TC_EXE} ${out}
    COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/${CMAKE_MATCH_1}" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES ${out})
endif()
file(REMOVE_RECURSE ${TC_WORK})
