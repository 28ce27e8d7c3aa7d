set(kv_shell_ini_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(kv_ini_tests SOURCES ${kv_shell_ini_dir}/IniTest.cpp LIBS platform testsupport)
kv_add_gtest(kv_inihelpers_tests SOURCES ${kv_shell_ini_dir}/IniHelpersTest.cpp LIBS kv_inihelpers testsupport)
