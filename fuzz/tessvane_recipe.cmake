kv_add_fuzzer(tessvane_recipe SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvRecipeFuzz.cpp LIBS tv_parammodel kv_fuzzsupport)
