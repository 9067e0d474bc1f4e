# The game killed at random moments while it starts, over a real store: no rating or lives state
# may change. Release builds only: the sanitizers slow start-up so much that kills land elsewhere.
if(TARGET rq_desktop)
  add_executable(launch_soak ${CMAKE_SOURCE_DIR}/tools/launch_soak/launch_soak.cpp)
  target_link_libraries(launch_soak PRIVATE rq_desktop)
  if(NOT RQ_SANITIZE)
    add_test(NAME store.launch_kills
             COMMAND launch_soak --driver $<TARGET_FILE:redoxquest-script> --rounds 300 --max-delay-ms 30)
    set_tests_properties(store.launch_kills PROPERTIES TIMEOUT 120 LABELS "soak")
  endif()
endif()
