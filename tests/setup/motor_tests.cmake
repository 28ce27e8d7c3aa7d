kv_add_gtest(kv_motorwizard_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorWizardTest.cpp
  LIBS kv_motorsetup_model testsupport_drive)
kv_add_qtest(kv_motorwizard_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorWizardWindowTest.cpp
  LIBS kv_motorsetup testsupport_program kv_drivesim)
kv_add_gtest(kv_motorparams_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorParamsTest.cpp
  LIBS kv_motorsetup_model testsupport_drive)
kv_add_qtest(kv_motorparams_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorParamsWindowTest.cpp
  LIBS kv_motorsetup testsupport_program kv_drivesim)
kv_add_gtest(kv_motoroverload_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorOverloadTest.cpp
  LIBS kv_motorsetup_model testsupport_drive)
kv_add_qtest(kv_motoroverload_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorOverloadWindowTest.cpp
  LIBS kv_motorsetup testsupport_program kv_drivesim)
