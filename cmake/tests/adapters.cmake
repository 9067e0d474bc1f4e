# Desktop adapters: the store's kill test (release builds only: it measures nothing the
# sanitizers add to, and takes long under them).
if(TARGET rq_desktop AND NOT RQ_SANITIZE)
  add_executable(store_soak ${CMAKE_SOURCE_DIR}/tools/store_soak/store_soak.cpp)
  target_link_libraries(store_soak PRIVATE rq_desktop)
  # At least 200 kills at random moments 0-20 ms into the writer's run.
  add_test(NAME store.kill_soak COMMAND store_soak --rounds 500 --max-delay-ms 20)
  set_tests_properties(store.kill_soak PROPERTIES TIMEOUT 120 LABELS "soak")
endif()
