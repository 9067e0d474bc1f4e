# Libraries the desktop program opens when it first needs them, not at launch: libcurl and
# SDL2_image for the promotional item (only when an address is set), SDL2_mixer and vorbisfile
# once the first frame is on screen. Linked, they and their own dependencies (curl's TLS stack,
# the image and sound codecs) would be mapped and relocated before main. Their headers are used
# as usual; platform/desktop/lazy_*.cpp define the functions the game calls, each opening its
# library by soname on the first call (platform/desktop/lazy_library.h).
#
# Sets RQ_LAZY_DEFINITIONS (each library's soname, RQ_SONAME_<NAME>="lib….so.N") and the imported
# target PkgConfig::DESKTOP_LAZY: their headers, and for the tests that call them directly, the
# libraries themselves.
pkg_check_modules(DESKTOP_LAZY REQUIRED IMPORTED_TARGET SDL2_mixer SDL2_image libcurl vorbisfile)

set(RQ_LAZY_DEFINITIONS "")
foreach(pair CURL:libcurl IMAGE:SDL2_image MIXER:SDL2_mixer VORBISFILE:vorbisfile)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 module)
  pkg_check_modules(RQ_LAZY_${name} REQUIRED QUIET ${module})
  # The module's own library comes first; the soname is its real file's name up to the major.
  list(GET RQ_LAZY_${name}_LINK_LIBRARIES 0 library)
  file(REAL_PATH "${library}" real)
  get_filename_component(file "${real}" NAME)
  if(NOT file MATCHES "^(.+\\.so\\.[0-9]+)")
    message(FATAL_ERROR "cannot tell the soname of ${library} (${file})")
  endif()
  list(APPEND RQ_LAZY_DEFINITIONS "RQ_SONAME_${name}=\"${CMAKE_MATCH_1}\"")
endforeach()
