# Settings, model databases and the drive connection of Kovalin.
add_library(kv_params STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SysParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ADODataBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ADORecordset.cpp)
target_include_directories(kv_params PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_params PUBLIC kv_parammodel platform Qt6::Core PRIVATE PkgConfig::SQLITE3)
# The settings object holds the drive link (CSysParam::m_ModbusOper).
target_link_libraries(kv_params PUBLIC kv_link)
