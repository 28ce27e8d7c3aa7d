# Tessvane's motor set-up: the wizard's pages and completion and the motor parameter dialogs'
# rows, headless over the drive-link fake's EtherCAT face.
kv_add_gtest(tv_motorsetup_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvMotorSetupTest.cpp
  LIBS tv_motorsetup_model tv_motion testsupport_drive)
kv_add_qtest(tv_motorsetup_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvMotorSetupWindowTest.cpp
  LIBS tv_motorsetup kv_ecatsim testsupport)
