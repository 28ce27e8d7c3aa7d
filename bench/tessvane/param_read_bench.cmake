# Tessvane's parameter read dialog's worker over one slave: built with the project, run by hand
# (it prints "name value" lines).
add_executable(bench_tv_param_read ${CMAKE_CURRENT_LIST_DIR}/ParamReadBench.cpp)
target_link_libraries(bench_tv_param_read PRIVATE tv_parammodel kv_ecatsim)
