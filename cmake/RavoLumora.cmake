# Shared build rules: warnings, sanitizers, and the one-static-library-per-folder convention.

set(RL_WARNINGS -Wall -Wextra)

if(RL_SANITIZE)
  set(RL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${RL_SANITIZER_FLAGS})
  add_link_options(${RL_SANITIZER_FLAGS})
endif()

# The floors, lowest first. A subsystem library uses only floors below its
# own, and of those only the ones its DEPENDS names (with what they use in
# turn): it links those and sees only their headers.
set(RL_FLOORS picture platform foundation shell facebook album_browser album_viewer shows_and_collage sharing)

# rl_add_subsystem(<target> [DEPENDS libs...] [APP_ONLY headers...])
# Builds every .cpp below the current folder into one static library, named
# as its folder. Files are globbed so that adding a class never means editing
# this file. APP_ONLY names headers of this floor that no floor above may
# include: only the app's composition root reaches them.
function(rl_add_subsystem target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;APP_ONLY" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_library(${target} STATIC ${sources})
  target_compile_options(${target} PRIVATE ${RL_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  rl_autogen_follows_sources(${target} "${sources}")

  list(FIND RL_FLOORS ${target} level)
  if(level LESS 0)
    message(FATAL_ERROR "src/${target} is not a floor: add it to RL_FLOORS in cmake/RavoLumora.cmake")
  endif()
  set(sees ${target})
  foreach(dep ${ARG_DEPENDS})
    list(FIND RL_FLOORS ${dep} dep_level)
    if(dep_level LESS 0)
      continue()
    endif()
    if(NOT dep_level LESS level)
      message(FATAL_ERROR "src/${target} may not use src/${dep}: a floor uses only the floors "
                          "below it (${RL_FLOORS}, lowest first); see docs/architecture.md")
    endif()
    get_property(dep_sees GLOBAL PROPERTY RL_FLOOR_SEES_${dep})
    list(APPEND sees ${dep_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  # A quoted include is looked up beside the including file first, so one
  # that climbs out with ../ would pass the include root by.
  foreach(source ${sources})
    file(STRINGS "${source}" climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\.")
    if(climbing)
      message(FATAL_ERROR "${source}: ${climbing}: include through the folder's name "
                          "(\"folder/File.h\"), never with ../; see docs/architecture.md, Floors")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY RL_FLOOR_SEES_${target} ${sees})
  set_property(GLOBAL PROPERTY RL_FLOOR_APP_ONLY_${target} ${ARG_APP_ONLY})
  rl_floor_include_root(${target} ${target} "${sees}")
endfunction()

# rl_floor_include_root(<target> <name> <folders>)
# Gives the target an include root of its own in which "folder/File.h" is
# the real header only for the named folders (less the headers another floor
# keeps for the app). Every other header of src/ is there as a one-line file
# that stops the compile and says which line the include crosses, so a
# forbidden include fails the build where it is written, and costs nothing
# when no one writes it. The root is made again at every configure; a header
# added later re-runs the configure through the globs.
function(rl_floor_include_root target name sees)
  set(src "${CMAKE_SOURCE_DIR}/src")
  set(root "${CMAKE_BINARY_DIR}/floors/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  file(GLOB folders LIST_DIRECTORIES true RELATIVE "${src}" "${src}/*")
  foreach(folder ${folders})
    if(NOT IS_DIRECTORY "${src}/${folder}")
      continue()
    endif()
    set(app_only "")
    if(NOT folder STREQUAL name)
      get_property(app_only GLOBAL PROPERTY RL_FLOOR_APP_ONLY_${folder})
    endif()
    if(folder IN_LIST sees AND NOT app_only)
      file(CREATE_LINK "${src}/${folder}" "${root}/${folder}" SYMBOLIC)
      continue()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${src}/${folder}" "${src}/${folder}/*.h")
    foreach(header ${headers})
      get_filename_component(dir "${root}/${folder}/${header}" DIRECTORY)
      file(MAKE_DIRECTORY "${dir}")
      if(NOT folder IN_LIST sees)
        string(JOIN ", " seen ${sees})
        list(FIND RL_FLOORS ${name} level)
        list(FIND RL_FLOORS ${folder} folder_level)
        if(level LESS 0)
          set(why "src/${name} stands apart from the floors")
        elseif(level GREATER folder_level AND folder_level GREATER_EQUAL 0)
          set(why "src/${folder} is below it but not named in DEPENDS in src/${name}/CMakeLists.txt")
        else()
          set(why "src/${folder} is not below it; a floor reaches upward only through interfaces it declares itself")
        endif()
        file(WRITE "${root}/${folder}/${header}"
             "#error \"src/${name} may not include ${folder}/${header}: it sees only ${seen}, and ${why} "
             "(docs/architecture.md, Floors)\"\n")
      elseif(header IN_LIST app_only)
        file(WRITE "${root}/${folder}/${header}"
             "#error \"src/${name} may not include ${folder}/${header}: only src/app includes it. From above, "
             "go through the interfaces the floors below declare for it (docs/architecture.md, Floors)\"\n")
      else()
        file(CREATE_LINK "${src}/${folder}/${header}" "${root}/${folder}/${header}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")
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
