kv_add_gtest(tv_scope_model_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SampleDecodingTest.cpp
  LIBS tv_scope_model testsupport)
