kv_add_gtest(kv_setup_group_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GroupTuneTest.cpp
  LIBS kv_setup_groups testsupport)
kv_add_gtest(kv_setup_control_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/BaseVariableControlTest.cpp
  LIBS kv_setup_controls testsupport)
kv_add_gtest(kv_setup_page_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParamPageTest.cpp
  LIBS kv_setup_model testsupport_drive)
kv_add_qtest(kv_setup_pages_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SetupPagesTest.cpp
  LIBS kv_setup testsupport_drive testsupport_program kv_drivesim)
kv_add_gtest(kv_setup_source_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourcePagesTest.cpp
  LIBS kv_setup_model testsupport_drive)
kv_add_qtest(kv_setup_source_pages_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourceSettingPagesTest.cpp
  LIBS kv_setup testsupport_drive testsupport_program kv_drivesim)
kv_add_gtest(kv_setup_wizard_picture_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WizardPicturesTest.cpp
  LIBS kv_setup testsupport)
kv_add_qtest(kv_setup_wizard_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingWizardTest.cpp
  LIBS kv_setup testsupport_drive testsupport_program kv_drivesim)
kv_add_gtest(kv_setup_io_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DigitalIOTest.cpp
  LIBS kv_setup_model testsupport_drive)
kv_add_qtest(kv_setup_io_pages_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DigitalIOPagesTest.cpp
  LIBS kv_setup testsupport_drive testsupport_program kv_drivesim)
kv_add_gtest(kv_setup_landing_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LandingMacResistTest.cpp
  LIBS kv_setup testsupport_drive)
kv_add_qtest(kv_setup_misc_pages_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MiscSettingPagesTest.cpp
  LIBS kv_setup testsupport_program kv_drivesim)
