# The desktop program in a real window under Xvfb, compared with the driver's screenshots.
if(TARGET redoxquest)
  add_test(NAME smoke.window
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/smoke/window_smoke.sh $<TARGET_FILE:redoxquest>
                   $<TARGET_FILE:redoxquest-script> ${CMAKE_CURRENT_BINARY_DIR}/smoke-window)
  set_tests_properties(smoke.window PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "smoke")
endif()
