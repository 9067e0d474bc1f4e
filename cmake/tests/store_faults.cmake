# The store under I/O faults (tests/faults): its own program, since the fault shim stands in for
# the C library's write, sync, truncate and rename calls of the whole program it is linked into.
if(TARGET rq_desktop)
  add_executable(store_fault_tests ${CMAKE_SOURCE_DIR}/tests/faults/io_fault_shim.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/faults/store_faults_test.cpp)
  target_include_directories(store_fault_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/faults)
  target_link_libraries(store_fault_tests PRIVATE rq_driver rq_desktop GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
  gtest_discover_tests(store_fault_tests TEST_PREFIX faults. DISCOVERY_TIMEOUT 60)
endif()
