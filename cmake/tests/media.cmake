# The promotional item's loader and decoder: their tests need zlib (to write pictures byte by byte).
if(TARGET rq_desktop)
  find_package(ZLIB REQUIRED)
  target_link_libraries(rq_tests PRIVATE ZLIB::ZLIB)
endif()
