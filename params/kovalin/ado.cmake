# The database wrapper over SQLite that both editions read their parameter databases through.
add_library(kv_ado STATIC ${CMAKE_CURRENT_LIST_DIR}/ADODataBase.cpp ${CMAKE_CURRENT_LIST_DIR}/ADORecordset.cpp)
target_include_directories(kv_ado PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_ado PUBLIC platform Qt6::Core PRIVATE PkgConfig::SQLITE3)
