# The motor setup wizard both editions share: the page protocol, the paging and the motor data and
# overload page models without windows and the motor parameter file format (kv_motorwizard_model), and the host dialog with the page
# windows over them and the motor dialogs' list (kv_motorwizard).
add_library(kv_motorwizard_model STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorWizard.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorWizard.h
  ${CMAKE_CURRENT_LIST_DIR}/MotorParamFile.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorParamFile.h
  ${CMAKE_CURRENT_LIST_DIR}/MotorRowCells.h)
target_include_directories(kv_motorwizard_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motorwizard_model PUBLIC kv_identify kv_setup_model kv_params platform Qt6::Core)
add_library(kv_motorwizard STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorWizardDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorWizardDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/MotorRowsTable.cpp ${CMAKE_CURRENT_LIST_DIR}/MotorRowsTable.h)
target_include_directories(kv_motorwizard PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motorwizard PUBLIC kv_motorwizard_model kv_controls Qt6::Widgets)
