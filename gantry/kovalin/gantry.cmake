# The gantry wizard: access to both axes through the master's relay and the wizard without its
# window (headless), then the wizard page and its step pages.
add_library(kv_gantry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GantryAxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantryWizard.cpp)
target_include_directories(kv_gantry PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_gantry PUBLIC kv_motion kv_faultdictionary)

add_library(kv_gantry_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GantrySettingWizardChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GantrySettingWizardChildDlg.h)
target_link_libraries(kv_gantry_windows PUBLIC kv_gantry kv_functionview)
