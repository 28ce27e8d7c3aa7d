kv_add_fuzzer(tessvane_ras SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvRasFuzz.cpp LIBS tv_parammodel kv_fuzzsupport)
