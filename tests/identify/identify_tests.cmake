kv_add_gtest(kv_identify_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/IdentifyTest.cpp LIBS kv_identify testsupport_drive)
kv_add_gtest(kv_identify_sim_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/IdentifySimTest.cpp
  LIBS kv_identify testsupport_drive)
kv_add_qtest(kv_identify_dialogs_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/IdentifyDialogsTest.cpp
  LIBS kv_identify kv_drivesim testsupport)
if(TARGET PkgConfig::LIBMODBUS)
  kv_add_gtest(kv_identify_program_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/IdentifyProgramTest.cpp
    LIBS testsupport PkgConfig::LIBMODBUS Qt6::Core)
  add_dependencies(kv_identify_program_tests drivesim kv_data)
endif()
kv_add_gtest(tv_identify_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvIdentifyTest.cpp LIBS tv_identify testsupport_drive)
kv_add_qtest(tv_identify_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvIdentifyWindowTest.cpp
  LIBS tv_identify_windows kv_ecatsim testsupport)
