kv_add_fuzzer(tvmotorfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvMotorFileFuzz.cpp LIBS tv_motorsetup_model kv_fuzzsupport)
