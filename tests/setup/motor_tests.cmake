kv_add_gtest(kv_motorwizard_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MotorWizardTest.cpp
  LIBS kv_motorsetup_model testsupport_drive)
