kv_add_fuzzer(tvstream SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvStreamFuzz.cpp LIBS tv_scope_model kv_fuzzsupport)
