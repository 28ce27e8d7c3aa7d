# Motion benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_tv_jog_cycle ${CMAKE_CURRENT_LIST_DIR}/TvJogCycleBench.cpp)
target_link_libraries(bench_tv_jog_cycle PRIVATE tv_motion kv_ecatsim)
