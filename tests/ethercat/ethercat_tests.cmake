set(kv_ecat_test_dir ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(ecat_tests
  SOURCES ${kv_ecat_test_dir}/FrameTest.cpp ${kv_ecat_test_dir}/MasterTest.cpp ${kv_ecat_test_dir}/VethTest.cpp
          ${kv_ecat_test_dir}/ConfigSdoTest.cpp ${kv_ecat_test_dir}/EcatsimProgramTest.cpp
          ${kv_ecat_test_dir}/LossyLineTest.cpp
          ${kv_ecat_test_dir}/DriveCommandsTest.cpp
          ${kv_ecat_test_dir}/DriveHookTest.cpp
  LIBS kv_ecat kv_ecatsim testsupport)
add_dependencies(ecat_tests ecatsim kv_data)
find_program(KV_TSHARK tshark)
if(KV_TSHARK)
  kv_add_gtest(ecat_tshark_tests
    SOURCES ${kv_ecat_test_dir}/TsharkTest.cpp
    LIBS kv_ecat kv_ecatsim testsupport)
  target_compile_definitions(ecat_tshark_tests PRIVATE KV_TSHARK="${KV_TSHARK}")
endif()
