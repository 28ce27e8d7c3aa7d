# Kovalin's gain tuning: headless controllers, the result table's data and the tuning window.
add_library(kv_tuning STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ETune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManualTune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/STune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneLimitSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneResultTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoTuneParamResultDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoTuneParamResultDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/ETuneDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ETuneDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ManualTuneDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManualTuneDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/STuneDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/STuneDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/TuneDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/TuneGainPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneGainPages.h
  ${CMAKE_CURRENT_LIST_DIR}/TuneLimitSettingDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneLimitSettingDlg.h)
target_include_directories(kv_tuning PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_tuning PUBLIC kv_motion kv_controls_kovalin kv_setup_groups)
