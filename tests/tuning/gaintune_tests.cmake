kv_add_gtest(kv_gain_tune_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GainTuneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ETuneTest.cpp
  LIBS kv_tuning testsupport_drive)
kv_add_qtest(kv_tune_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuneWindowTest.cpp
  LIBS kv_tuning kv_shell_app kv_drivesim testsupport)
kv_add_gtest(tv_gain_tune_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvTuneTest.cpp LIBS tv_tuning testsupport_drive)
kv_add_qtest(tv_tune_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvTuneWindowTest.cpp
  LIBS tv_tuning_windows kv_ecatsim testsupport)
