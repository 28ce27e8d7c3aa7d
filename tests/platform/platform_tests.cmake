set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(platform_tests
  SOURCES ${d}/WindowMessageTest.cpp ${d}/SyncTest.cpp ${d}/PromptTest.cpp ${d}/BmpFormatTest.cpp
  LIBS platform testsupport)
kv_add_gtest(kv_langtext_tests SOURCES ${d}/LangTextTest.cpp LIBS kv_langtext testsupport)
add_dependencies(kv_langtext_tests kv_data)
kv_add_qtest(platform_prompt_ui_tests SOURCES ${d}/WidgetPromptTest.cpp LIBS platform_ui)
kv_add_qtest(platform_placement_tests SOURCES ${d}/WidgetPlacementTest.cpp LIBS platform_ui)
