kv_add_gtest(kv_setup_group_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GroupTuneTest.cpp
  LIBS kv_setup_groups testsupport)
kv_add_gtest(kv_setup_control_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/BaseVariableControlTest.cpp
  LIBS kv_setup_controls testsupport)
