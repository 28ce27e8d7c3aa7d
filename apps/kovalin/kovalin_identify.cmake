# Kovalin's identification windows, registered in main().
target_link_libraries(Kovalin PRIVATE kv_identify_windows)
