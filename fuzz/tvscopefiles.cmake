kv_add_fuzzer(tvscopefiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvScopeFilesFuzz.cpp LIBS tv_scope_model kv_fuzzsupport)
