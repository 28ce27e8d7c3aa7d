kv_add_gtest(kv_gain_tune_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GainTuneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ETuneTest.cpp
  LIBS kv_tuning testsupport_drive)
kv_add_qtest(kv_tune_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuneWindowTest.cpp
  LIBS kv_tuning kv_shell_app kv_drivesim testsupport)
