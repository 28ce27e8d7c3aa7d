# Settings, model databases and the drive connection of Kovalin (headless), and the few widget
# helpers over them (kv_params_ui, files named Widget*.cpp).
add_library(kv_params STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SysParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysParamModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamByCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamDatabase.cpp)
target_include_directories(kv_params PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_params PUBLIC kv_parammodel kv_ado platform Qt6::Core PRIVATE PkgConfig::SQLITE3)
# The settings object holds the drive link (CSysParam::m_ModbusOper), the catalogue, the fault
# dictionary and the DI/DO definitions, and reads its files through the INI helpers.
target_link_libraries(kv_params PUBLIC kv_link kv_catalog kv_inihelpers kv_langtext)

add_library(kv_params_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WidgetSelectList.cpp)
target_link_libraries(kv_params_ui PUBLIC kv_params Qt6::Widgets)
