kv_add_fuzzer(ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/IniFuzz.cpp LIBS kv_inihelpers kv_fuzzsupport)
