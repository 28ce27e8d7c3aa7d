kv_add_gtest(kv_controls_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LabelTest.cpp LIBS kv_controls)
