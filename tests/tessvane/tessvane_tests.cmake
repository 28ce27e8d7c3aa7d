set(kv_tessvane_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(tv_link_tests
  SOURCES ${kv_tessvane_test_dir}/ECATMasterTest.cpp ${kv_tessvane_test_dir}/SlaveModelTest.cpp
          ${kv_tessvane_test_dir}/ParamDatabaseTest.cpp ${kv_tessvane_test_dir}/SupportTest.cpp
          ${kv_tessvane_test_dir}/FakeSlaveLineTest.cpp
  LIBS tv_link tv_parammodel kv_ecatsim testsupport_drive PkgConfig::SQLITE3)
add_dependencies(tv_link_tests kv_data)
kv_add_gtest(tv_langtext_tests SOURCES ${kv_tessvane_test_dir}/LangTextTest.cpp LIBS tv_langtext testsupport)
add_dependencies(tv_langtext_tests kv_data)
kv_add_qtest(tv_mylistctrl_tests SOURCES ${kv_tessvane_test_dir}/MyListCtrlTest.cpp LIBS tv_controls testsupport)
add_dependencies(tv_mylistctrl_tests kv_data)
kv_add_qtest(tv_funcodeled_tests SOURCES ${kv_tessvane_test_dir}/FuncodeLedTest.cpp
  LIBS tv_controls tv_link kv_ecatsim testsupport)
# Kovalin's controllers over one slave of the simulated segment.
kv_add_gtest(tv_slave_link_tests SOURCES ${kv_tessvane_test_dir}/SlaveLinkTest.cpp
  LIBS tv_link tv_parammodel kv_tuning kv_ecatsim testsupport_drive)
kv_add_qtest(tv_mainframe_tests SOURCES ${kv_tessvane_test_dir}/MainFrameTest.cpp
  LIBS tv_shell_app kv_ecatsim testsupport)
add_dependencies(tv_mainframe_tests kv_data)
# The application object is the QApplication: a program of its own, which plays the second copy too.
add_executable(tv_app_tests ${kv_tessvane_test_dir}/DravelinAppTest.cpp)
target_link_libraries(tv_app_tests PRIVATE tv_shell_app testsupport Qt6::Test)
set_target_properties(tv_app_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(tv_app_tests kv_data)
add_test(NAME tv_app_tests COMMAND tv_app_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(kv_tests_tessvane tv_app_tests)
set_tests_properties(tv_app_tests PROPERTIES LABELS tessvane ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
# The fault manager and the DI/DO monitor on the in-process segment (the history through a double).
kv_add_qtest(tv_faultviews_tests SOURCES ${kv_tessvane_test_dir}/FaultViewsTest.cpp
  LIBS tv_shell_windows kv_ecatsim testsupport_drive testsupport PkgConfig::SQLITE3)
add_dependencies(tv_faultviews_tests kv_data)
kv_add_qtest(tv_dido_tests SOURCES ${kv_tessvane_test_dir}/DIDOStatusTest.cpp
  LIBS tv_shell_windows kv_ecatsim testsupport PkgConfig::SQLITE3)
add_dependencies(tv_dido_tests kv_data)
# The whole-machine recipe and the multi-slave transfer job (headless, on the in-process segment).
kv_add_gtest(tv_transfer_tests
  SOURCES ${kv_tessvane_test_dir}/MachineRecipeTest.cpp ${kv_tessvane_test_dir}/SlaveTransferJobTest.cpp
  LIBS tv_parammodel kv_ecatsim testsupport_drive testsupport PkgConfig::SQLITE3)
add_dependencies(tv_transfer_tests kv_data)
kv_add_qtest(tv_machine_params_tests SOURCES ${kv_tessvane_test_dir}/MachineParamsTest.cpp
  LIBS tv_shell_windows kv_ecatsim testsupport PkgConfig::SQLITE3)
add_dependencies(tv_machine_params_tests kv_data)
kv_add_qtest(tv_param_file_compare_tests SOURCES ${kv_tessvane_test_dir}/ParamFileCompareTest.cpp
  LIBS tv_shell_windows kv_ecatsim testsupport PkgConfig::SQLITE3)
add_dependencies(tv_param_file_compare_tests kv_data)
# The slave scan and database choice on in-process simulated lines.
kv_add_gtest(tv_slave_scan_tests SOURCES ${kv_tessvane_test_dir}/SlaveScanTest.cpp
  LIBS tv_parammodel kv_ecatsim testsupport PkgConfig::SQLITE3)
# The status poll and its panes over the in-process simulated segment.
kv_add_gtest(tv_status_poll_tests SOURCES ${kv_tessvane_test_dir}/StatusPollTest.cpp
  LIBS tv_statuspoll kv_ecatsim testsupport)
add_dependencies(tv_status_poll_tests kv_data)
# The scan dialog and the frame's slaves, poll and status bar on in-process simulated lines.
kv_add_qtest(tv_slave_scan_frame_tests SOURCES ${kv_tessvane_test_dir}/SlaveScanFrameTest.cpp
  LIBS tv_shell_app kv_ecatsim testsupport PkgConfig::SQLITE3)
add_dependencies(tv_slave_scan_frame_tests kv_data)
# What the parameter view shows of a slave's module (headless).
kv_add_gtest(tv_paraview_model_tests SOURCES ${kv_tessvane_test_dir}/ParaViewModelTest.cpp LIBS tv_parammodel testsupport)
# The parameter view and the real-time monitor over a slave on the in-process simulated segment.
kv_add_qtest(tv_paraview_tests SOURCES ${kv_tessvane_test_dir}/ParaViewTest.cpp LIBS tv_shell_windows kv_ecatsim testsupport)
# A slave's recipe files, byte for byte (headless).
kv_add_gtest(tv_slave_recipe_tests SOURCES ${kv_tessvane_test_dir}/SlaveRecipeTest.cpp LIBS tv_parammodel testsupport)
# The transfer workers, dialogs and the parameter view's drive commands on the in-process segment.
kv_add_gtest(tv_param_transfer_tests SOURCES ${kv_tessvane_test_dir}/ParamTransferTest.cpp
  LIBS tv_parammodel kv_ecatsim testsupport_drive testsupport PkgConfig::SQLITE3)
add_dependencies(tv_param_transfer_tests kv_data)
kv_add_qtest(tv_param_transfer_dlg_tests SOURCES ${kv_tessvane_test_dir}/ParamTransferDlgTest.cpp
  LIBS tv_shell_windows kv_ecatsim testsupport PkgConfig::SQLITE3)
add_dependencies(tv_param_transfer_dlg_tests kv_data)
kv_add_qtest(tv_param_commands_tests SOURCES ${kv_tessvane_test_dir}/ParamViewCommandsTest.cpp
  LIBS tv_shell_windows kv_ecatsim testsupport PkgConfig::SQLITE3)
add_dependencies(tv_param_commands_tests kv_data)
