# A gantry's master drive: the slave relay in front of a second simulated drive.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GantryResponder.cpp)
