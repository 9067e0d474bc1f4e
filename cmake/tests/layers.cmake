# The layers' include paths keep includes pointing down: the runtime compiles against its own
# headers, and an include of a game header from the runtime's side does not compile.
foreach(case right_way wrong_way)
  add_test(NAME layers.${case}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I ${CMAKE_BINARY_DIR}/layers/rq_runtime
                   ${CMAKE_SOURCE_DIR}/tests/layers/${case}.cpp)
endforeach()
set_tests_properties(layers.wrong_way PROPERTIES WILL_FAIL TRUE)
