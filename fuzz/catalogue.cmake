kv_add_fuzzer(catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/CatalogueFuzz.cpp LIBS fw_core kv_fuzzsupport)
