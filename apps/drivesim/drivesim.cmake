# drivesim: a simulated servo drive on a fresh pty, for trying the programs without a drive.
add_executable(drivesim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(drivesim PRIVATE kv_drivesim)
