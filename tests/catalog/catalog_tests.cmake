set(kv_catalog_tests_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(templatelist_tests
  SOURCES ${kv_catalog_tests_dir}/TemplateListTest.cpp
  LIBS kv_templatelist Qt6::Core)
