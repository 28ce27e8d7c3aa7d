kv_add_fuzzer(multitask SOURCES ${CMAKE_CURRENT_LIST_DIR}/MultiTaskFuzz.cpp LIBS kv_taskfile kv_fuzzsupport)
