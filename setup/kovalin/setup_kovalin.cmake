# Kovalin's drive setup: the parameter group files.
add_library(kv_setup_groups STATIC ${CMAKE_CURRENT_LIST_DIR}/GroupTune.cpp)
target_include_directories(kv_setup_groups PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup_groups PUBLIC kv_inihelpers platform Qt6::Core)
# The setting pages without windows: bound values, page descriptions and page models.
add_library(kv_setup_model STATIC ${CMAKE_CURRENT_LIST_DIR}/ParamValue.cpp ${CMAKE_CURRENT_LIST_DIR}/ParamPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourcePages.cpp ${CMAKE_CURRENT_LIST_DIR}/GearRatio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DigitalIO.cpp ${CMAKE_CURRENT_LIST_DIR}/BackupRestore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MacAddress.cpp ${CMAKE_CURRENT_LIST_DIR}/ResistData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResistanceCalc.cpp ${CMAKE_CURRENT_LIST_DIR}/LanguageSetting.cpp)
target_include_directories(kv_setup_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup_model PUBLIC kv_params kv_recipe kv_didoforce kv_langtext kv_link kv_catalog
  kv_inihelpers platform Qt6::Core)
# The value controls of the setting pages (widgets).
add_library(kv_setup_controls STATIC ${CMAKE_CURRENT_LIST_DIR}/BaseVariableControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseVariableControl.h)
target_include_directories(kv_setup_controls PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup_controls PUBLIC kv_setup_model kv_controls kv_functionview Qt6::Widgets)
# The setting pages (widgets).
add_library(kv_setup STATIC ${CMAKE_CURRENT_LIST_DIR}/ParamSettingPage.cpp ${CMAKE_CURRENT_LIST_DIR}/ParamSettingPage.h
  ${CMAKE_CURRENT_LIST_DIR}/SetupPages.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupPages.h
  ${CMAKE_CURRENT_LIST_DIR}/SourceSettingPages.cpp ${CMAKE_CURRENT_LIST_DIR}/SourceSettingPages.h
  ${CMAKE_CURRENT_LIST_DIR}/GearRateSettingChildDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/GearRateSettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/WizardPictures.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardPictures.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingWizardPage.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingWizardPage.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlGlobalSettingDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlGlobalSettingDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/DigitalIOPages.cpp ${CMAKE_CURRENT_LIST_DIR}/DigitalIOPages.h
  ${CMAKE_CURRENT_LIST_DIR}/BackAndRestoryChildDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/BackAndRestoryChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/SoftLanding.cpp ${CMAKE_CURRENT_LIST_DIR}/MiscSettingPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiscSettingPages.h ${CMAKE_CURRENT_LIST_DIR}/ResistanceCalcDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResistanceCalcDlg.h)
target_include_directories(kv_setup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup PUBLIC kv_setup_controls kv_controls kv_functionview kv_params kv_motion Qt6::Widgets)
