# The fault views and the real-time monitor against the simulated drive; the fault-history unit.
set(kv_tooldialogs_test_dir ${CMAKE_CURRENT_LIST_DIR})
if(TARGET kv_tooldialogs)
  kv_add_qtest(kv_faultviews_tests SOURCES ${kv_tooldialogs_test_dir}/FaultViewsTest.cpp
    LIBS kv_tooldialogs kv_drivesim testsupport_program)
  add_dependencies(kv_faultviews_tests kv_data)
  kv_add_qtest(kv_realdata_tests SOURCES ${kv_tooldialogs_test_dir}/RealDataTest.cpp
    LIBS kv_tooldialogs kv_drivesim testsupport_program)
  add_dependencies(kv_realdata_tests kv_data)
endif()
