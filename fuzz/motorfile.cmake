kv_add_fuzzer(motorfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorFileFuzz.cpp LIBS kv_motorsetup_model kv_fuzzsupport)
