set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(platform_tests
  SOURCES ${d}/WindowMessageTest.cpp ${d}/SyncTest.cpp ${d}/PromptTest.cpp
  LIBS platform testsupport)
