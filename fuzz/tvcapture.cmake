kv_add_fuzzer(tvcapture SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvCaptureFuzz.cpp LIBS tv_scope_model kv_fuzzsupport)
