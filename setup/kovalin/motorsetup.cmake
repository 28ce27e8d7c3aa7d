# Kovalin's motor setup wizard: its page models (kv_motorsetup_model).
add_library(kv_motorsetup_model STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSetupPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSetupPages.h)
target_include_directories(kv_motorsetup_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motorsetup_model PUBLIC kv_motorwizard_model kv_langtext)
# Its windows: the wizard dialog and its pages (kv_motorsetup).
add_library(kv_motorsetup STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSetupWizard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSetupWizard.h)
target_include_directories(kv_motorsetup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motorsetup PUBLIC kv_motorsetup_model kv_motorwizard)
