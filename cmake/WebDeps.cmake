# The libraries of the browser's build (EMSCRIPTEN, configured by tools/web.sh with emcmake):
# OpenGL ES 2 is emscripten's own (WebGL); zlib, libspng and pugixml are compiled from their
# sources in TC_WEB_DEPS_DIR (web/fetch-sources.sh unpacks Debian's source packages there,
# checked by apt: the same code the desktop links from Debian's binary packages); nlohmann-json
# is the machine's header-only package. All under the target names the desktop gets from its
# packages, so the rest of the build does not change. The sources are other people's: compiled
# without our warnings.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set(TC_WEB_DEPS_DIR ${CMAKE_SOURCE_DIR}/build-web-obj/third_party CACHE PATH
  "Sources of the browser build's libraries (zlib, libspng, pugixml)")
set(TC_JSON_INCLUDE /usr/include CACHE PATH "Folder holding nlohmann/json.hpp")
foreach(dep zlib/zlib.h libspng/spng/spng.c pugixml/src/pugixml.cpp)
  if(NOT EXISTS ${TC_WEB_DEPS_DIR}/${dep})
    message(FATAL_ERROR "${TC_WEB_DEPS_DIR}/${dep} is missing: run web/fetch-sources.sh ${TC_WEB_DEPS_DIR}")
  endif()
endforeach()
if(NOT EXISTS ${TC_JSON_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "${TC_JSON_INCLUDE}/nlohmann/json.hpp is missing: install nlohmann-json3-dev")
endif()

# The C++ library of Debian's emscripten lacks the floating-point from_chars and to_chars: every
# C++ source of this build is given them first (the header does nothing where they exist).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/charconv_float.h>")

add_library(tc_web_gles INTERFACE)  # emscripten links its WebGL layer by itself
add_library(PkgConfig::GLESV2 ALIAS tc_web_gles)
# No threads in the browser's build: the engine's workers run inline there.
add_library(tc_web_threads INTERFACE)
add_library(Threads::Threads ALIAS tc_web_threads)

set(_tc_zlib ${TC_WEB_DEPS_DIR}/zlib)
add_library(tc_web_zlib STATIC
  ${_tc_zlib}/adler32.c ${_tc_zlib}/compress.c ${_tc_zlib}/crc32.c ${_tc_zlib}/deflate.c
  ${_tc_zlib}/inffast.c ${_tc_zlib}/inflate.c ${_tc_zlib}/inftrees.c ${_tc_zlib}/trees.c
  ${_tc_zlib}/uncompr.c ${_tc_zlib}/zutil.c)
target_include_directories(tc_web_zlib SYSTEM PUBLIC ${_tc_zlib})
target_compile_options(tc_web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS tc_web_zlib)

add_library(tc_web_spng STATIC ${TC_WEB_DEPS_DIR}/libspng/spng/spng.c)
target_include_directories(tc_web_spng SYSTEM PUBLIC ${TC_WEB_DEPS_DIR}/libspng/spng)
target_compile_definitions(tc_web_spng PUBLIC SPNG_STATIC)
target_compile_options(tc_web_spng PRIVATE -w)
target_link_libraries(tc_web_spng PUBLIC tc_web_zlib)
add_library(PkgConfig::SPNG ALIAS tc_web_spng)

add_library(tc_web_pugixml STATIC ${TC_WEB_DEPS_DIR}/pugixml/src/pugixml.cpp)
target_include_directories(tc_web_pugixml SYSTEM PUBLIC ${TC_WEB_DEPS_DIR}/pugixml/src)
target_compile_options(tc_web_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS tc_web_pugixml)

# Only nlohmann/ of the machine's headers: the rest of /usr/include is the machine's, not wasm's.
set(_tc_json_only ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${_tc_json_only})
if(NOT EXISTS ${_tc_json_only}/nlohmann)
  file(CREATE_LINK ${TC_JSON_INCLUDE}/nlohmann ${_tc_json_only}/nlohmann SYMBOLIC)
endif()
add_library(tc_web_json INTERFACE)
target_include_directories(tc_web_json SYSTEM INTERFACE ${_tc_json_only})
add_library(nlohmann_json::nlohmann_json ALIAS tc_web_json)
