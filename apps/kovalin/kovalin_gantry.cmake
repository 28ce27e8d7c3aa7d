# Kovalin's gantry wizard pages, registered in main().
target_link_libraries(Kovalin PRIVATE kv_gantry_windows)
