# The drive side of the setting pages, plugged in as a behaviour.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SetupResponder.cpp)
