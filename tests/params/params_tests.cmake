set(kv_params_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(params_model_tests
  SOURCES ${kv_params_test_dir}/ParamModelTest.cpp
  LIBS kv_params testsupport)
kv_add_gtest(params_db_tests
  SOURCES ${kv_params_test_dir}/ADODataBaseTest.cpp
  LIBS kv_params testsupport PkgConfig::SQLITE3)
kv_add_gtest(params_loader_tests
  SOURCES ${kv_params_test_dir}/ParamDatabaseTest.cpp
  LIBS kv_params kv_params_ui testsupport PkgConfig::SQLITE3)
add_dependencies(params_loader_tests kv_data)
kv_add_gtest(params_sysparam_tests
  SOURCES ${kv_params_test_dir}/SysParamTest.cpp
  LIBS kv_params kv_drivesim testsupport)
add_dependencies(params_sysparam_tests kv_data)
kv_add_gtest(params_recipe_tests
  SOURCES ${kv_params_test_dir}/RecipeTest.cpp
  LIBS kv_recipe testsupport)
kv_add_gtest(params_viewmodel_tests
  SOURCES ${kv_params_test_dir}/ParamViewModelTest.cpp
  LIBS kv_paramviewmodel testsupport)
kv_add_gtest(params_faulthistory_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/FaultHistoryTest.cpp LIBS kv_faulthistory)
kv_add_gtest(params_scaling_tests SOURCES ${kv_params_test_dir}/ParamScalingTest.cpp LIBS kv_paramscaling)
kv_add_gtest(params_didoforce_tests SOURCES ${kv_params_test_dir}/DIDOForceTest.cpp LIBS kv_didoforce testsupport_drive)
