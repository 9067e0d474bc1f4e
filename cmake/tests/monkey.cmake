# The monkey soak: tests/soak/*.rqs, seeded random play of the whole game through the driver with
# every invariant checked after each line. Under the sanitizers it is the leak check of long play
# too; bench/soak.sh runs a long one in the release build.
file(GLOB RQ_SOAK_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/soak/*.rqs)
foreach(script ${RQ_SOAK_SCRIPTS})
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME soak.${stem} COMMAND redoxquest-script ${script})
  set_tests_properties(soak.${stem} PROPERTIES TIMEOUT 120 LABELS "soak")
endforeach()
