# Kovalin's drive setup: the parameter group files.
add_library(kv_setup_groups STATIC ${CMAKE_CURRENT_LIST_DIR}/GroupTune.cpp)
target_include_directories(kv_setup_groups PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup_groups PUBLIC kv_inihelpers platform Qt6::Core)
# The value controls of the setting pages (widgets).
add_library(kv_setup_controls STATIC ${CMAKE_CURRENT_LIST_DIR}/BaseVariableControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseVariableControl.h)
target_include_directories(kv_setup_controls PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup_controls PUBLIC kv_params kv_controls kv_functionview kv_langtext Qt6::Widgets)
