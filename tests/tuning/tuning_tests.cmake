kv_add_gtest(kv_motion_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpeedJogTest.cpp LIBS kv_motion testsupport)
