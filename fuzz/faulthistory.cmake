kv_add_fuzzer(faulthistory SOURCES ${CMAKE_CURRENT_LIST_DIR}/FaultHistoryFuzz.cpp LIBS kv_faulthistory kv_fuzzsupport)
