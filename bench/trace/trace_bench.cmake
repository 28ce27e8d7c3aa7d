# Trace window benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_trace_paint ${CMAKE_CURRENT_LIST_DIR}/TracePaintBench.cpp)
target_link_libraries(bench_trace_paint PRIVATE wavrel_internal)
set_target_properties(bench_trace_paint PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
