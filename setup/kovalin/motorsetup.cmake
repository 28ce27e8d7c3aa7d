# Kovalin's motor set-up: the wizard's page models, the motor parameter dialogs' rows and files, the
# overload curve with its block and file (kv_motorsetup_model).
add_library(kv_motorsetup_model STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSetupPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSetupPages.h ${CMAKE_CURRENT_LIST_DIR}/MotorParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorParams.h ${CMAKE_CURRENT_LIST_DIR}/MotorOverload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorOverload.h)
target_include_directories(kv_motorsetup_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motorsetup_model PUBLIC kv_motorwizard_model kv_langtext)
# Its windows: the wizard dialog and its pages, the motor parameter dialogs, the motor overload page
# (kv_motorsetup).
find_package(QCustomPlotQt6 REQUIRED)
add_library(kv_motorsetup STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSetupWizard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSetupWizard.h ${CMAKE_CURRENT_LIST_DIR}/MtDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/MtDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/MotorOverloadPage.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorOverloadPage.h)
target_include_directories(kv_motorsetup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motorsetup PUBLIC kv_motorsetup_model kv_motorwizard kv_controls_kovalin kv_shell_app
  Qt6::PrintSupport QCustomPlotQt6::QCustomPlotQt6)
