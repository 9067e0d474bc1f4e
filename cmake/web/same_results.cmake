# Runs a driver script on the native driver and on the wasm driver under node, and fails unless
# both give the same status, output and errors.
#   cmake -DNODE=… -DWASM=redoxquest-script.js -DNATIVE=redoxquest-script -DSCRIPT=x.rqs
#         -DLOADED=loaded.rqs -P same_results.cmake
# LOADED runs after the script on both: its line shows that the module loaded and ran to the end.

get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME)
execute_process(COMMAND ${NATIVE} ${name} ${LOADED} WORKING_DIRECTORY ${dir}
                RESULT_VARIABLE native_status OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err)
execute_process(COMMAND ${NODE} ${WASM} ${name} ${LOADED} WORKING_DIRECTORY ${dir}
                RESULT_VARIABLE wasm_status OUTPUT_VARIABLE wasm_out ERROR_VARIABLE wasm_err)

if(native_status EQUAL 0 AND NOT native_out MATCHES "banartext frame=")
  message(FATAL_ERROR "the native driver did not run ${LOADED}:\n${native_out}${native_err}")
endif()
if(NOT wasm_status STREQUAL native_status OR NOT wasm_out STREQUAL native_out OR NOT wasm_err STREQUAL native_err)
  message(FATAL_ERROR "${name}: the wasm driver differs from the native one\n"
                      "native: status ${native_status}\n${native_out}${native_err}\n"
                      "wasm: status ${wasm_status}\n${wasm_out}${wasm_err}")
endif()
message(STATUS "${name}: status ${native_status} on both, ${native_out}")
