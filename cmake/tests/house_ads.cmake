# The house ads in a real window under Xvfb: what they show and which taps they keep from the game.
if(TARGET redoxquest AND NOT RQ_SANITIZE)
  add_test(NAME smoke.house_ads
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/smoke/house_ads_smoke.sh $<TARGET_FILE:redoxquest>
                   ${CMAKE_CURRENT_BINARY_DIR}/smoke-house-ads)
  set_tests_properties(smoke.house_ads PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS "smoke" RUN_SERIAL TRUE)
endif()
