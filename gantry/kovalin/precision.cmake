# Kovalin's precision measurement of an axis: the measurement plans file (headless; the fuzz target
# reads it too), the run sequencer and the measurement pages with their windows.
add_library(kv_measuresettings STATIC ${CMAKE_CURRENT_LIST_DIR}/MeasureSettings.cpp)
target_include_directories(kv_measuresettings PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_measuresettings PUBLIC platform Qt6::Core)

add_library(kv_precision STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MeasureRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasureDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasureDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/CompensationTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionCompensate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionCompensateDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionCompensateDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionLamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionManageDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionManageDlg.h)
target_include_directories(kv_precision PUBLIC ${CMAKE_SOURCE_DIR})
find_package(QCustomPlotQt6 REQUIRED)
target_link_libraries(kv_precision PUBLIC kv_measuresettings kv_compensation kv_motion kv_paramscaling kv_shell
  Qt6::PrintSupport QCustomPlotQt6::QCustomPlotQt6)

# The main frame's precision command.
add_library(kv_precision_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/PrecisionRegistration.cpp)
target_link_libraries(kv_precision_windows PUBLIC kv_precision kv_shell_app)
