# ecatsim: simulated EtherCAT slaves on a named interface (a veth end), for trying Tessvane without drives.
add_executable(ecatsim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(ecatsim PRIVATE kv_ecatsim)
