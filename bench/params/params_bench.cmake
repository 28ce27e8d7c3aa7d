# Parameter view benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_params_view ${CMAKE_CURRENT_LIST_DIR}/ParamViewBench.cpp)
target_link_libraries(bench_params_view PRIVATE kv_paramview kv_drivesim)
