# rq_layer(NAME FOLDER [DEPS targets...] [EXTRA sources...] [EXCLUDE file names...])
#
# One static library for src/FOLDER. Its headers are reached as "FOLDER/x.h" through a folder of
# its own under build/layers/NAME that holds a single link to src/FOLDER, so a target sees the
# headers of its own folder and of the layers it links, and nothing else. EXCLUDE leaves out sources
# that a program of its own builds (they need what the layer does not have).
function(rq_layer name folder)
  cmake_parse_arguments(arg "" "" "DEPS;EXTRA;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${folder}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources} ${arg_EXTRA})
  set(farm ${CMAKE_BINARY_DIR}/layers/${name})
  set(link ${farm}/${folder})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${link} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${farm})
  if(arg_DEPS)
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
  endif()
endfunction()
