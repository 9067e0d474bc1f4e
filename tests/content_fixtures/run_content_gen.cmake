# Runs content_gen on the real content with one file swapped for a fixture, and checks the result.
#   cmake -DGEN=… -DSOURCE_DIR=… -DOUTPUT=… -DCONTENT_ARGS=--multiple-choice|file|…
#         [-DOPTION=--fill-blank -DFIXTURE=…] [-DEXPECT=message|message] -P run_content_gen.cmake
# OPTION may also be --two-answer+, --timed-true-false+, --word-cross+ or --texts+, which adds the
# fixture as one more bank or texts file by name.
# Without EXPECT the run must succeed and write OUTPUT. With EXPECT it must fail, print
# "FIXTURE: <message>" for every message, and leave no OUTPUT behind.

string(REPLACE "|" ";" files "${CONTENT_ARGS}")
if(OPTION MATCHES "^(--two-answer|--timed-true-false|--word-cross|--texts)\\+$")
  # By name: the fixture comes as one more file of that kind.
  list(APPEND files ${CMAKE_MATCH_1} fixture ${FIXTURE})
elseif(OPTION)
  list(FIND files ${OPTION} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "unknown option ${OPTION}")
  endif()
  math(EXPR at "${at} + 1")
  list(REMOVE_AT files ${at})
  list(INSERT files ${at} ${FIXTURE})
endif()

file(REMOVE ${OUTPUT} ${OUTPUT}.h)
execute_process(COMMAND ${GEN} ${files} --header ${OUTPUT}.h --output ${OUTPUT}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)

if(NOT EXPECT)
  if(NOT status EQUAL 0 OR NOT EXISTS ${OUTPUT})
    message(FATAL_ERROR "content_gen rejected the content (status ${status}):\n${errors}")
  endif()
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "content_gen accepted ${FIXTURE}")
endif()
if(EXISTS ${OUTPUT} OR EXISTS ${OUTPUT}.h)
  message(FATAL_ERROR "content_gen failed but wrote ${OUTPUT} or its header")
endif()
string(REPLACE "|" ";" messages "${EXPECT}")
foreach(m IN LISTS messages)
  string(FIND "${errors}" "${FIXTURE}: ${m}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "expected \"${FIXTURE}: ${m}\" from content_gen, got:\n${errors}")
  endif()
endforeach()
