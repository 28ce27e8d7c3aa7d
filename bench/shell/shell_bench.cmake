# Main-frame benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_ui_stall ${CMAKE_CURRENT_LIST_DIR}/UiStallBench.cpp)
target_link_libraries(bench_ui_stall PRIVATE kv_shell_app kv_drivesim)
add_dependencies(bench_ui_stall kv_data)
