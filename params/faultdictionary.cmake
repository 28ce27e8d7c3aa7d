# The fault dictionary both editions read and the thin SQLite layer under it (headless).
add_library(kv_faultdictionary STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SQLiteDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceErrorTable.cpp)
target_include_directories(kv_faultdictionary PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_faultdictionary PUBLIC platform Qt6::Core PkgConfig::SQLITE3)
