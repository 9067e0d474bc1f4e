# The sound pipeline refuses bad inputs with the file and the reason.
add_test(NAME sounds.pipeline_errors
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/sound-pipeline-test
                 -DEMBED=$<TARGET_FILE:rq_embed> -DESPEAK=${RQ_ESPEAK} -DSOX=${RQ_SOX} -DOGGENC=${RQ_OGGENC}
                 -DVOICE=${RQ_VOICE} "-DTEXT2WAVE=$<$<STREQUAL:${RQ_VOICE_ENGINE},festival>:${RQ_TEXT2WAVE}>"
                 -DFESTIVAL_VOICE=${RQ_FESTIVAL_VOICE} -P ${CMAKE_SOURCE_DIR}/tests/sounds/pipeline_errors.cmake)
