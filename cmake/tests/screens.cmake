# Reference screenshots: tests/screens/NAME.rqs drives the game to a screen and NAME.png is how
# that screen looks. screen.NAME renders the screen and compares it with a small tolerance; a
# mismatch leaves the screen and its differences in build/screens. RQ_RERECORD=1 records anew.
# A script with a line "# also at WxH" is also shown in a window of that size: screen.NAME.WxH,
# compared with NAME.WxH.png.
# In release builds only: the sanitizers change no pixel, and rendering under them is slow.
if(TARGET rq_desktop AND NOT RQ_SANITIZE)
  add_executable(screen_check ${CMAKE_SOURCE_DIR}/tests/screens/screen_check.cpp)
  target_link_libraries(screen_check PRIVATE rq_driver rq_desktop)
  file(GLOB RQ_SCREENS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/screens/*.rqs)
  foreach(script ${RQ_SCREENS})
    get_filename_component(stem ${script} NAME_WE)
    add_test(NAME screen.${stem}
             COMMAND screen_check ${script} ${CMAKE_SOURCE_DIR}/tests/screens/${stem}.png
                     ${CMAKE_BINARY_DIR}/screens/${stem}.png)
    set_tests_properties(screen.${stem} PROPERTIES LABELS "screen")
    file(STRINGS ${script} sizes REGEX "^# also at [0-9]+x[0-9]+$")
    foreach(line IN LISTS sizes)
      string(REGEX MATCH "([0-9]+)x([0-9]+)$" size "${line}")
      add_test(NAME screen.${stem}.${size}
               COMMAND screen_check ${script} ${CMAKE_SOURCE_DIR}/tests/screens/${stem}.${size}.png
                       ${CMAKE_BINARY_DIR}/screens/${stem}.${size}.png ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      set_tests_properties(screen.${stem}.${size} PROPERTIES LABELS "screen")
    endforeach()
  endforeach()
endif()
