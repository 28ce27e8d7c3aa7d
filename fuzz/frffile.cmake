kv_add_fuzzer(frffile SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrfFileFuzz.cpp LIBS wenfold kv_fuzzsupport)
