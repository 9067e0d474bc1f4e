# Desktop adapters: the store's kill test, and keeping their unit tests out of builds without them.
if(TARGET rq_desktop)
  add_executable(store_soak ${CMAKE_SOURCE_DIR}/tools/store_soak/store_soak.cpp)
  target_link_libraries(store_soak PRIVATE rq_desktop)
  # At least 200 kills at random moments 0-20 ms into the writer's run.
  add_test(NAME store.kill_soak COMMAND store_soak --rounds 500 --max-delay-ms 20)
  set_tests_properties(store.kill_soak PROPERTIES TIMEOUT 120 LABELS "soak")
else()
  get_target_property(rq_test_sources rq_tests SOURCES)
  list(FILTER rq_test_sources EXCLUDE REGEX "/tests/(sqlite_store|desktop_links|linux_network)_test\\.cpp$")
  set_property(TARGET rq_tests PROPERTY SOURCES ${rq_test_sources})
endif()
