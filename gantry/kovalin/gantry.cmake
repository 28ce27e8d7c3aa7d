# The gantry wizard: access to both axes through the master's relay and the wizard without its
# window (headless), then the wizard page and its step pages.
add_library(kv_gantry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GantryAxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryWizard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryParamList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryParamList.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryCreateSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryRunDirection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryMotorSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryZero.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryHoming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryPositionJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryTune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryInertia.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryIdentify.cpp)
target_include_directories(kv_gantry PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_gantry PUBLIC kv_identify kv_faultdictionary kv_paramviewmodel)

add_library(kv_gantry_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GantrySettingWizardChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantrySettingWizardChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantrySteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryMotorSettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryMotorSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryRunDirectionSettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryRunDirectionSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryCreateSettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryCreateSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryZeroDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryZeroDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryZeroSettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryZeroSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryPositionJogDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryPositionJogDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryListCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryListCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryTuneSettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryTuneSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryInertiaSettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryInertiaSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/GantryIdentifySettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryIdentifySettingChildDlg.h)
target_link_libraries(kv_gantry_windows PUBLIC kv_gantry kv_functionview)
