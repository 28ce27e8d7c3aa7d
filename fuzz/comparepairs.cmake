kv_add_fuzzer(comparepairs SOURCES ${CMAKE_CURRENT_LIST_DIR}/ComparePairsFuzz.cpp LIBS kv_recipe kv_fuzzsupport)
