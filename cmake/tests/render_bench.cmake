# The renderer's benchmark links the desktop adapters, so it is built here rather than with
# bench/*.cpp (which link the core only).
find_package(benchmark QUIET)
if(RQ_DESKTOP AND benchmark_FOUND AND NOT RQ_SANITIZE)
  add_executable(bench_render ${CMAKE_SOURCE_DIR}/bench/desktop/render_bench.cpp)
  target_link_libraries(bench_render PRIVATE rq_desktop benchmark::benchmark benchmark::benchmark_main)
endif()
