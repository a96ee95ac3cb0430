# Shared build rules: warnings, sanitizers, and the one-static-library-per-folder convention.

set(RL_WARNINGS -Wall -Wextra)

if(RL_SANITIZE)
  set(RL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${RL_SANITIZER_FLAGS})
  add_link_options(${RL_SANITIZER_FLAGS})
endif()

# rl_add_subsystem(<target> [DEPENDS libs...])
# Builds every .cpp below the current folder into one static library. Files are
# globbed so that adding a class never means editing this file.
function(rl_add_subsystem target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_options(${target} PRIVATE ${RL_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  rl_autogen_follows_sources(${target} "${sources}")
endfunction()

# A header added after the first configure is globbed in by the re-run, but
# the code generator's own step does not notice new files and would leave the
# new class without its meta-object code. When the list of sources changes,
# dropping the step's timestamp makes it run again.
function(rl_autogen_follows_sources target sources)
  string(JOIN "\n" listing ${sources})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE "${list_file}" "${listing}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()
