kv_add_fuzzer(modbus SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModbusReceiveFuzz.cpp LIBS kv_link kv_fuzzsupport)
