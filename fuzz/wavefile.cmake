kv_add_fuzzer(wavefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaveFileFuzz.cpp LIBS kv_scope_stream kv_fuzzsupport)
