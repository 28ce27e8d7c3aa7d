kv_add_gtest(kv_precision_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MeasureSettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasureTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MeasurePagesTest.cpp
  LIBS kv_precision testsupport_drive)
kv_add_gtest(kv_precision_sim_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/MeasureRunSimTest.cpp
  LIBS kv_precision testsupport_drive)
kv_add_qtest(kv_precision_measure_dlg_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasureDlgTest.cpp
  LIBS kv_precision kv_drivesim testsupport_drive)
kv_add_gtest(kv_compensation_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/CompensationTableTest.cpp
  LIBS kv_compensation testsupport)
kv_add_gtest(kv_compensation_transfer_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/CompensationTransferTest.cpp
  LIBS kv_precision testsupport_drive)
if(TARGET PkgConfig::LIBMODBUS)
  kv_add_gtest(kv_compensation_libmodbus_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/CompensationLibmodbusTest.cpp
    LIBS kv_precision testsupport PkgConfig::LIBMODBUS)
endif()
kv_add_qtest(kv_precision_compensate_dlg_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrecisionCompensateDlgTest.cpp
  LIBS kv_precision kv_drivesim testsupport)
kv_add_qtest(kv_precision_manage_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrecisionManageTest.cpp
  LIBS kv_precision_windows testsupport_program)
kv_add_gtest(tv_precision_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvPrecisionTest.cpp
  LIBS tv_precision testsupport_drive)
kv_add_qtest(tv_precision_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvPrecisionWindowTest.cpp
  LIBS tv_precision testsupport_drive)
kv_add_qtest(tv_precision_segment_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvPrecisionSegmentTest.cpp
  LIBS tv_precision kv_ecatsim testsupport)
