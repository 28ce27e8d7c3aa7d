kv_add_gtest(kv_scope_model_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScopeModelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BitmapFileTest.cpp
  LIBS kv_scope_model scope_common testsupport)
kv_add_qtest(kv_vscope_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/VScopeTest.cpp LIBS kv_scope testsupport)
