# The parameter save of the simulated drive, plugged in as a behaviour.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SaveResponder.cpp)
