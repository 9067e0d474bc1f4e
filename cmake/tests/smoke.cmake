# The desktop program in a real window under Xvfb, compared with the driver's screenshots.
if(TARGET redoxquest AND NOT RQ_SANITIZE)
  add_test(NAME smoke.window
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/smoke/window_smoke.sh $<TARGET_FILE:redoxquest>
                   $<TARGET_FILE:redoxquest-script> ${CMAKE_CURRENT_BINARY_DIR}/smoke-window)
  # Alone, so that a loaded machine cannot starve the window of its ticks.
  set_tests_properties(smoke.window PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "smoke" RUN_SERIAL TRUE)
endif()

# Without a display the program says how to run it and ends with status 1 (SDL would otherwise
# draw offscreen where nobody sees it).
if(TARGET redoxquest)
  add_test(NAME smoke.no_display
           COMMAND bash -c "out=$(env -u DISPLAY -u WAYLAND_DISPLAY \"$0\" 2>&1); status=$?; echo \"$out\"; [ $status = 1 ] && grep -q 'redoxquest: no display found (.*xvfb-run -a build/release/redoxquest' <<<\"$out\""
                   $<TARGET_FILE:redoxquest>)
  set_tests_properties(smoke.no_display PROPERTIES TIMEOUT 20 LABELS "smoke")
endif()

# A window resized far past its display is brought back to the display's size, and a video driver
# with no window on any screen is said on stderr.
if(TARGET redoxquest AND NOT RQ_SANITIZE)
  add_test(NAME smoke.window_limits
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/smoke/window_limits_smoke.sh $<TARGET_FILE:redoxquest>
                   ${CMAKE_CURRENT_BINARY_DIR}/smoke-window-limits)
  set_tests_properties(smoke.window_limits PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77 LABELS "smoke" RUN_SERIAL TRUE)
endif()

# The window follows the system's language (LANG) when no language is stored.
if(TARGET redoxquest AND NOT RQ_SANITIZE)
  add_test(NAME smoke.language
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/smoke/language_smoke.sh $<TARGET_FILE:redoxquest>
                   $<TARGET_FILE:redoxquest-script> ${CMAKE_CURRENT_BINARY_DIR}/smoke-language)
  set_tests_properties(smoke.language PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "smoke" RUN_SERIAL TRUE)
endif()
