kv_add_fuzzer(dataparser SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataParserFuzz.cpp LIBS kv_link kv_fuzzsupport)
