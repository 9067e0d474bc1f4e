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

# The decoder's fuzz harness without libFuzzer: every seed and every kept crasher goes through it
# (under the sanitizers in the asan build). The fuzzing itself is tests/fuzz/CMakeLists.txt.
if(TARGET rq_desktop)
  add_executable(media_decode_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/media_decode_fuzz.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(media_decode_replay PRIVATE rq_desktop)
  add_test(NAME fuzz.media_decode_regressions
           COMMAND media_decode_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/crashers ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus)
  set_tests_properties(fuzz.media_decode_regressions PROPERTIES TIMEOUT 60)
endif()

# How long the loader's hostile loads run and how much memory they take (release builds only).
find_package(benchmark QUIET)
if(TARGET rq_desktop AND benchmark_FOUND AND NOT RQ_SANITIZE)
  add_executable(bench_promo_loader ${CMAKE_SOURCE_DIR}/bench/desktop/promo_loader_bench.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/support/loopback_https.cpp)
  target_include_directories(bench_promo_loader PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(bench_promo_loader PRIVATE rq_desktop PkgConfig::DESKTOP_LAZY benchmark::benchmark OpenSSL::SSL OpenSSL::Crypto
                                                   ZLIB::ZLIB)
endif()
