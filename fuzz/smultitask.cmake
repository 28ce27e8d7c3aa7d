kv_add_fuzzer(smultitask SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpeedTaskFuzz.cpp LIBS kv_taskfile kv_fuzzsupport)
