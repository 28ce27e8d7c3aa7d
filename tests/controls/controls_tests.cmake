set(kv_controls_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(kv_controls_tests SOURCES ${kv_controls_test_dir}/LabelTest.cpp ${kv_controls_test_dir}/FlowDiagramTest.cpp
  LIBS kv_controls)
kv_add_gtest(kv_control_rules_tests SOURCES ${kv_controls_test_dir}/TextRulesTest.cpp LIBS kv_controls_kovalin)
kv_add_qtest(kv_control_widgets_tests SOURCES ${kv_controls_test_dir}/ControlsTest.cpp
  LIBS kv_controls_kovalin testsupport)
add_dependencies(kv_control_widgets_tests kv_data)
kv_add_qtest(kv_funcodeled_tests SOURCES ${kv_controls_test_dir}/FuncodeLedTest.cpp
  LIBS kv_controls_kovalin kv_drivesim testsupport)
add_dependencies(kv_funcodeled_tests kv_data)
kv_add_qtest(kv_pagehost_switch_tests SOURCES ${kv_controls_test_dir}/PageHostSwitchTest.cpp
  LIBS kv_controls kv_shell_app kv_drivesim testsupport_program)
add_dependencies(kv_pagehost_switch_tests kv_data)
kv_add_qtest(kv_ovra_button_tests SOURCES ${kv_controls_test_dir}/OvraButtonTest.cpp LIBS kv_controls testsupport)
kv_add_qtest(kv_dir_tree_tests SOURCES ${kv_controls_test_dir}/DirTreeTest.cpp LIBS kv_controls testsupport)
kv_add_qtest(kv_tree_combo_tests SOURCES ${kv_controls_test_dir}/TreeComboTest.cpp LIBS kv_controls testsupport)
