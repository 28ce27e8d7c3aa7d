kv_add_fuzzer(triggerrecord SOURCES ${CMAKE_CURRENT_LIST_DIR}/TriggerRecordFuzz.cpp LIBS kv_scope_capture kv_fuzzsupport)
