# The renderer's and the desktop front end's unit tests need the desktop adapters.
if(NOT TARGET rq_desktop)
  get_target_property(rq_test_sources rq_tests SOURCES)
  list(FILTER rq_test_sources EXCLUDE REGEX "/tests/(render|deferred_audio)_test\\.cpp$")
  set_property(TARGET rq_tests PROPERTY SOURCES ${rq_test_sources})
endif()
