set(kv_link_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(link_tests
  SOURCES ${kv_link_test_dir}/SerialTest.cpp ${kv_link_test_dir}/ThreadTest.cpp
          ${kv_link_test_dir}/ReceivePathTest.cpp ${kv_link_test_dir}/ReplyMatcherTest.cpp
  LIBS kv_link testsupport)
if(TARGET PkgConfig::LIBMODBUS)
  kv_add_gtest(link_modbus_tests
    SOURCES ${kv_link_test_dir}/ModbusRTU2Test.cpp
    LIBS kv_link kv_drivesim testsupport PkgConfig::LIBMODBUS)
endif()
kv_add_gtest(link_oper_tests
  SOURCES ${kv_link_test_dir}/ModbusRTUOperTest.cpp
  LIBS kv_link kv_params kv_drivesim testsupport)
