kv_add_fuzzer(devices SOURCES ${CMAKE_CURRENT_LIST_DIR}/DevicesFuzz.cpp LIBS kv_catalog kv_fuzzsupport)
