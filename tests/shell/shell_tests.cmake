set(kv_shell_ini_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(kv_ini_tests SOURCES ${kv_shell_ini_dir}/IniTest.cpp LIBS platform testsupport)
kv_add_gtest(kv_inihelpers_tests SOURCES ${kv_shell_ini_dir}/IniHelpersTest.cpp LIBS kv_inihelpers testsupport)
kv_add_gtest(kv_langtext_tests SOURCES ${kv_shell_ini_dir}/LangTextTest.cpp LIBS kv_langtext testsupport)
add_dependencies(kv_langtext_tests kv_data)
kv_add_qtest(kv_shell_basics_tests SOURCES ${kv_shell_ini_dir}/ShellBasicsTest.cpp LIBS kv_shell testsupport)
kv_add_gtest(kv_statuspanes_tests SOURCES ${kv_shell_ini_dir}/StatusPanesTest.cpp
  LIBS kv_statuspanes testsupport PkgConfig::SQLITE3)
kv_add_qtest(kv_progressdlg_tests SOURCES ${kv_shell_ini_dir}/ProgressCustomDlgTest.cpp
  LIBS kv_progressdlg kv_drivesim testsupport)
