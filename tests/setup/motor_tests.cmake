kv_add_gtest(kv_motorwizard_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorWizardTest.cpp
  LIBS kv_motorsetup_model testsupport_drive)
kv_add_qtest(kv_motorwizard_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorWizardWindowTest.cpp
  LIBS kv_motorsetup testsupport_program kv_drivesim)
