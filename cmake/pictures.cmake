# Pictures: assets/pictures/*.svg and *.png are checked and embedded into the program, so nothing
# is read from a path at run time. A picture that does not load fails the build, naming the file.
set(RQ_PICTURE_DIR ${CMAKE_SOURCE_DIR}/assets/pictures)
file(GLOB RQ_PICTURES CONFIGURE_DEPENDS ${RQ_PICTURE_DIR}/*.svg ${RQ_PICTURE_DIR}/*.png)
set(RQ_PICTURE_SOURCE ${CMAKE_BINARY_DIR}/generated/picture_assets.cpp)

set(RQ_PICTURE_STAMPS "")
if(RQ_DESKTOP)
  pkg_check_modules(RQ_PICTURE_LIBS REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
  add_executable(rq_picture_check ${CMAKE_SOURCE_DIR}/src/tools/picture_check.cpp)
  target_link_libraries(rq_picture_check PRIVATE PkgConfig::RQ_PICTURE_LIBS)
  foreach(picture ${RQ_PICTURES})
    get_filename_component(name ${picture} NAME)
    set(stamp ${CMAKE_BINARY_DIR}/generated/pictures/${name}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND rq_picture_check ${picture} ${stamp}
      DEPENDS ${picture} rq_picture_check
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      COMMENT "Checking picture ${name}"
      VERBATIM)
    list(APPEND RQ_PICTURE_STAMPS ${stamp})
  endforeach()
endif()

add_custom_command(
  OUTPUT ${RQ_PICTURE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DPICTURE_DIR=${RQ_PICTURE_DIR} -DOUTPUT=${RQ_PICTURE_SOURCE}
          -P ${CMAKE_SOURCE_DIR}/cmake/scripts/embed_pictures.cmake
  DEPENDS ${RQ_PICTURES} ${RQ_PICTURE_STAMPS} ${CMAKE_SOURCE_DIR}/cmake/scripts/embed_pictures.cmake
  COMMENT "Embedding pictures"
  VERBATIM)
list(APPEND RQ_PICTURE_GENERATED ${RQ_PICTURE_SOURCE})
