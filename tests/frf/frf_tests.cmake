set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(wenfold_tests SOURCES ${d}/WenfoldTest.cpp LIBS wenfold)
