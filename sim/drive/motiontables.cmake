# Homing and the preset tables of the simulated drive.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HomingResponder.cpp ${CMAKE_CURRENT_LIST_DIR}/TaskResponder.cpp)
