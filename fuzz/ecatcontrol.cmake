kv_add_fuzzer(ecatcontrol SOURCES ${CMAKE_CURRENT_LIST_DIR}/EcatControlFuzz.cpp LIBS kv_ecatsim kv_fuzzsupport)
