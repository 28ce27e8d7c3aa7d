# Precision compensation: its registers and the table window.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CompensationResponder.cpp)
