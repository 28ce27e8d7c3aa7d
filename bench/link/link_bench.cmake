# Link benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_link_dispatch ${CMAKE_CURRENT_LIST_DIR}/DispatchBench.cpp)
target_link_libraries(bench_link_dispatch PRIVATE kv_link)

add_executable(bench_link_read_rate ${CMAKE_CURRENT_LIST_DIR}/ReadRateBench.cpp)
target_link_libraries(bench_link_read_rate PRIVATE kv_link kv_params kv_drivesim)
