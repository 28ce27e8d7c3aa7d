# Device catalogue, DI/DO definitions, SQLite layer and fault dictionary.
add_library(kv_catalog STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XmlFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IOConfigParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SQLiteDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceErrorTable.cpp)
target_include_directories(kv_catalog PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_catalog PUBLIC platform kv_templatelist Qt6::Core PkgConfig::PUGIXML PkgConfig::SQLITE3)
