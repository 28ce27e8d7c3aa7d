set(kv_shell_ini_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(kv_ini_tests SOURCES ${kv_shell_ini_dir}/IniTest.cpp LIBS platform testsupport)
kv_add_gtest(kv_inihelpers_tests SOURCES ${kv_shell_ini_dir}/IniHelpersTest.cpp LIBS kv_inihelpers testsupport)
kv_add_qtest(kv_shell_basics_tests SOURCES ${kv_shell_ini_dir}/ShellBasicsTest.cpp LIBS kv_shell testsupport)
kv_add_gtest(kv_statuspanes_tests SOURCES ${kv_shell_ini_dir}/StatusPanesTest.cpp
  LIBS kv_statuspanes testsupport PkgConfig::SQLITE3)
kv_add_qtest(kv_progressdlg_tests SOURCES ${kv_shell_ini_dir}/ProgressCustomDlgTest.cpp
  LIBS kv_progressdlg kv_drivesim testsupport)
kv_add_gtest(kv_progress_runner_tests SOURCES ${kv_shell_ini_dir}/ProgressRunnerTest.cpp
  LIBS kv_progressdlg kv_drivesim testsupport)
if(TARGET kv_shell_app)
  kv_add_qtest(kv_mainframe_tests SOURCES ${kv_shell_ini_dir}/MainFrameTest.cpp
    LIBS kv_shell_app kv_drivesim testsupport PkgConfig::SQLITE3)
  add_dependencies(kv_mainframe_tests kv_data)
  kv_add_qtest(kv_dbswitch_tests SOURCES ${kv_shell_ini_dir}/DatabaseSwitchTest.cpp
    LIBS kv_shell_app kv_drivesim testsupport PkgConfig::SQLITE3)
  add_dependencies(kv_dbswitch_tests kv_data)
  add_executable(kv_app_tests ${kv_shell_ini_dir}/DravelinAppTest.cpp)
  target_link_libraries(kv_app_tests PRIVATE kv_shell_app testsupport Qt6::Test)
  set_target_properties(kv_app_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(kv_app_tests kv_data)
  add_test(NAME kv_app_tests COMMAND kv_app_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(kv_tests_shell kv_app_tests)
  set_tests_properties(kv_app_tests PROPERTIES LABELS shell ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()
kv_add_qtest(kv_paramlogin_tests SOURCES ${kv_shell_ini_dir}/ParamLoginDlgTest.cpp LIBS kv_paramdlgs testsupport)
add_dependencies(kv_paramlogin_tests kv_data)
kv_add_qtest(kv_paramtransfer_tests SOURCES ${kv_shell_ini_dir}/ParamTransferDlgTest.cpp
  LIBS kv_paramdlgs kv_drivesim testsupport)
add_dependencies(kv_paramtransfer_tests kv_data)
kv_add_qtest(kv_paraview_tests SOURCES ${kv_shell_ini_dir}/ParaViewTest.cpp LIBS kv_paramview kv_drivesim testsupport)
add_dependencies(kv_paraview_tests kv_data)
kv_add_qtest(kv_paramcompare_tests SOURCES ${kv_shell_ini_dir}/DlgParamCompareTest.cpp LIBS kv_paramdlgs testsupport)
add_dependencies(kv_paramcompare_tests kv_data)
kv_add_qtest(kv_paramcustom_tests SOURCES ${kv_shell_ini_dir}/DlgParamCustomTest.cpp LIBS kv_paramdlgs testsupport)
add_dependencies(kv_paramcustom_tests kv_data)
