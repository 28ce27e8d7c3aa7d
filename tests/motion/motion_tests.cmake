kv_add_gtest(kv_motion_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpeedJogTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PositionJogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZeroHomingTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MultiTaskTest.cpp LIBS kv_motion testsupport_drive)
kv_add_qtest(kv_jog_dialogs_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/JogDialogsTest.cpp
  LIBS kv_motion kv_drivesim testsupport)
kv_add_qtest(kv_motion_tables_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotionTablesTest.cpp
  LIBS kv_motion kv_drivesim testsupport)
kv_add_qtest(kv_wavechart_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SingleWaveChartTest.cpp LIBS kv_wavechart testsupport)
kv_add_gtest(tv_jog_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvJogTest.cpp LIBS tv_motion testsupport_drive)
kv_add_qtest(tv_jog_segment_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvJogSegmentTest.cpp
  LIBS tv_motion_windows kv_ecatsim testsupport)
kv_add_gtest(tv_homing_task_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvHomingTaskTest.cpp
  LIBS tv_motion testsupport_drive)
kv_add_qtest(tv_homing_task_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvHomingTaskWindowTest.cpp
  LIBS tv_motion_windows kv_ecatsim testsupport)
