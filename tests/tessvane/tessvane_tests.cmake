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
