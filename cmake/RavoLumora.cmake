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
endfunction()
