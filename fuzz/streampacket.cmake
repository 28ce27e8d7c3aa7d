kv_add_fuzzer(streampacket SOURCES ${CMAKE_CURRENT_LIST_DIR}/StreamPacketFuzz.cpp LIBS kv_scope_stream kv_fuzzsupport)
