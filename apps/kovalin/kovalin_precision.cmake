# The precision measurement and compensation windows.
target_link_libraries(Kovalin PRIVATE kv_precision_windows)
