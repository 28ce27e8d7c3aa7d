kv_add_fuzzer(ecatframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/EcatFrameFuzz.cpp LIBS kv_ecat kv_fuzzsupport)
