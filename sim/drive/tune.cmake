# The drive side of gain tuning (manual test, self-adjust mode, one-key tuning script).
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TuneResponder.cpp)
