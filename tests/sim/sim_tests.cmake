set(kv_sim_test_dir ${CMAKE_CURRENT_LIST_DIR})
if(TARGET PkgConfig::LIBMODBUS)
  kv_add_gtest(sim_tests
    SOURCES ${kv_sim_test_dir}/SimPort.cpp ${kv_sim_test_dir}/DriveSimModbusTest.cpp
            ${kv_sim_test_dir}/DriveSimVendorTest.cpp ${kv_sim_test_dir}/DriveSimSeedTest.cpp
            ${kv_sim_test_dir}/DrivesimProgramTest.cpp ${kv_sim_test_dir}/DriveSimMotionTest.cpp
            ${kv_sim_test_dir}/DriveSimGantryTest.cpp
    LIBS kv_drivesim testsupport PkgConfig::LIBMODBUS PkgConfig::SQLITE3)
  add_dependencies(sim_tests drivesim)
endif()
kv_add_gtest(sim_live_tests SOURCES ${kv_sim_test_dir}/DriveSimLiveTest.cpp ${kv_sim_test_dir}/MotionModelTest.cpp LIBS kv_drivesim)
