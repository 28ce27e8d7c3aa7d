set(kv_catalog_tests_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(templatelist_tests
  SOURCES ${kv_catalog_tests_dir}/TemplateListTest.cpp
  LIBS kv_templatelist Qt6::Core)
kv_add_gtest(catalog_tests
  SOURCES ${kv_catalog_tests_dir}/DeviceCatalogTest.cpp
  LIBS kv_catalog testsupport)
kv_add_gtest(sqlite_tests
  SOURCES ${kv_catalog_tests_dir}/SQLiteDatabaseTest.cpp
  LIBS kv_catalog testsupport)
kv_add_gtest(fault_dictionary_tests
  SOURCES ${kv_catalog_tests_dir}/DeviceErrorTableTest.cpp
  LIBS kv_catalog testsupport)
kv_add_gtest(catalog_data_tests
  SOURCES ${kv_catalog_tests_dir}/RobustnessTest.cpp ${kv_catalog_tests_dir}/ShippedDataTest.cpp
  LIBS kv_catalog testsupport)
add_dependencies(catalog_data_tests kv_data)
