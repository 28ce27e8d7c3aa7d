kv_add_fuzzer(ioconfig SOURCES ${CMAKE_CURRENT_LIST_DIR}/IOConfigFuzz.cpp LIBS kv_catalog kv_fuzzsupport)
