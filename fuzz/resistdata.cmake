kv_add_fuzzer(resistdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResistDataFuzz.cpp LIBS kv_setup_model kv_fuzzsupport)
