# The libraries of the phone build (ANDROID, from the Gradle build's CMake): GLES2 and zlib from
# the NDK; libspng, pugixml and nlohmann-json built from their sources in TC_PHONE_DEPS_DIR
# (tools/fetch-phone-deps.sh unpacks Debian's source packages there, checked by apt), under the
# target names the desktop gets from its packages, so the rest of the build does not change.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set(TC_PHONE_DEPS_DIR ${CMAKE_SOURCE_DIR}/android/third_party CACHE PATH "Sources of the phone build's libraries")
foreach(dep libspng pugixml nlohmann-json)
  if(NOT EXISTS ${TC_PHONE_DEPS_DIR}/${dep}/CMakeLists.txt)
    message(FATAL_ERROR "${TC_PHONE_DEPS_DIR}/${dep} is missing: run tools/fetch-phone-deps.sh")
  endif()
endforeach()

add_library(tc_phone_gles INTERFACE)
target_link_libraries(tc_phone_gles INTERFACE GLESv2)
add_library(PkgConfig::GLESV2 ALIAS tc_phone_gles)

set(SPNG_SHARED OFF CACHE BOOL "" FORCE)
set(SPNG_STATIC ON CACHE BOOL "" FORCE)
set(BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory(${TC_PHONE_DEPS_DIR}/libspng ${CMAKE_BINARY_DIR}/phone-deps/libspng EXCLUDE_FROM_ALL)
add_library(PkgConfig::SPNG ALIAS spng_static)

set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${TC_PHONE_DEPS_DIR}/pugixml ${CMAKE_BINARY_DIR}/phone-deps/pugixml EXCLUDE_FROM_ALL)
if(NOT TARGET pugixml::pugixml)
  add_library(pugixml::pugixml ALIAS pugixml-static)
endif()

set(JSON_BuildTests OFF CACHE INTERNAL "")
set(JSON_Install OFF CACHE INTERNAL "")
add_subdirectory(${TC_PHONE_DEPS_DIR}/nlohmann-json ${CMAKE_BINARY_DIR}/phone-deps/nlohmann-json EXCLUDE_FROM_ALL)

find_package(Threads REQUIRED)
