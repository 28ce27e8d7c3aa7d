# Tessvane's slave handling: built with the project, run by hand (they print "name value" lines).
add_executable(bench_tv_slave_poll ${CMAKE_CURRENT_LIST_DIR}/SlavePollBench.cpp)
target_link_libraries(bench_tv_slave_poll PRIVATE tv_statuspoll kv_ecatsim)
add_executable(bench_tv_paraview ${CMAKE_CURRENT_LIST_DIR}/ParaViewBench.cpp)
target_link_libraries(bench_tv_paraview PRIVATE tv_shell_windows kv_ecatsim)
