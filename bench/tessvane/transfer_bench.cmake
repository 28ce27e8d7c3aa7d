# Tessvane's multi-slave transfer: built with the project, run by hand (it prints "name value" lines).
add_executable(bench_tv_transfer ${CMAKE_CURRENT_LIST_DIR}/TransferBench.cpp)
target_link_libraries(bench_tv_transfer PRIVATE tv_parammodel kv_ecatsim)
