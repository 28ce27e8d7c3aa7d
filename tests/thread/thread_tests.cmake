kv_add_gtest(thread_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ThreadTest.cpp LIBS Thread Qt6::Core)
