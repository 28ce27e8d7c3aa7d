# Link benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_link_dispatch ${CMAKE_CURRENT_LIST_DIR}/DispatchBench.cpp)
target_link_libraries(bench_link_dispatch PRIVATE kv_link)
