# The function view, its pages and the telegram file.
set(kv_functionview_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(kv_telegram_tests SOURCES ${kv_functionview_test_dir}/TelegramTest.cpp LIBS kv_functionplan testsupport)
add_dependencies(kv_telegram_tests kv_data)
if(TARGET kv_functionview)
  kv_add_qtest(kv_functionview_tests SOURCES ${kv_functionview_test_dir}/FunctionViewTest.cpp
    LIBS kv_functionview kv_drivesim testsupport)
  add_dependencies(kv_functionview_tests kv_data)
  kv_add_qtest(kv_monitorpage_tests SOURCES ${kv_functionview_test_dir}/MonitorPageTest.cpp
    LIBS kv_functionview kv_drivesim testsupport_program)
  add_dependencies(kv_monitorpage_tests kv_data)
  kv_add_qtest(kv_smalldialogs_tests SOURCES ${kv_functionview_test_dir}/SmallDialogsTest.cpp
    LIBS kv_functionview kv_wordbitmonitor testsupport)
  kv_add_qtest(kv_tooldialogs_tests SOURCES ${kv_functionview_test_dir}/ToolDialogTest.cpp
    LIBS kv_functionview kv_drivesim testsupport_program)
  add_dependencies(kv_tooldialogs_tests kv_data)
endif()
