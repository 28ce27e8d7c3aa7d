set(kv_gantry_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(kv_gantry_tests
  SOURCES ${kv_gantry_test_dir}/GantryAxesTest.cpp ${kv_gantry_test_dir}/GantryWizardTest.cpp
          ${kv_gantry_test_dir}/GantryStepsTest.cpp ${kv_gantry_test_dir}/GantryJogTest.cpp
          ${kv_gantry_test_dir}/GantryHomingTest.cpp
  LIBS kv_gantry testsupport_drive PkgConfig::SQLITE3)
add_dependencies(kv_gantry_tests kv_data)
kv_add_qtest(kv_gantry_frame_tests SOURCES ${kv_gantry_test_dir}/GantryFrameTest.cpp
  LIBS kv_gantry_windows testsupport_drive)
add_dependencies(kv_gantry_frame_tests kv_data)
