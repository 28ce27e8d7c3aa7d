# Tessvane's motor set-up without windows: the wizard's motor data and feedback pages over the
# shared page models, the motor parameter dialogs' rows over the slave's value records
# (tv_motorsetup_model).
add_library(tv_motorsetup_model STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSetup.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorSetup.h)
target_include_directories(tv_motorsetup_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_motorsetup_model PUBLIC kv_motorwizard_model tv_parammodel)
# Its windows: the wizard and its pages, the motor parameter dialogs and their registration under
# the main frame's motor command (tv_motorsetup).
add_library(tv_motorsetup STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSetupWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorSetupWindows.h)
target_include_directories(tv_motorsetup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_motorsetup PUBLIC tv_motorsetup_model kv_motorwizard tv_controls tv_motion kv_progressdlg
  tv_shell_app Qt6::Widgets)
