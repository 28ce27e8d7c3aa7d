kv_add_gtest(kv_gain_tune_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GainTuneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ETuneTest.cpp
  LIBS kv_motion testsupport)
