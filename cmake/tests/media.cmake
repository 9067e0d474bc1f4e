# The promotional item's loader and decoder: their tests need zlib (to write pictures byte by byte).
if(TARGET rq_desktop)
  find_package(ZLIB REQUIRED)
  target_link_libraries(rq_tests PRIVATE ZLIB::ZLIB)
endif()

# Its loader's tests serve pictures over https on 127.0.0.1 with a certificate made at test time.
if(TARGET rq_desktop)
  find_package(OpenSSL REQUIRED)
  target_sources(rq_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/loopback_https.cpp)
  target_link_libraries(rq_tests PRIVATE OpenSSL::SSL OpenSSL::Crypto)
endif()
