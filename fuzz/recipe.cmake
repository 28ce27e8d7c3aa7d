kv_add_fuzzer(recipe SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecipeFuzz.cpp LIBS kv_recipe kv_setup_model kv_fuzzsupport)
