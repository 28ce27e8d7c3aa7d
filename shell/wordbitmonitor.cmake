# The word-bit monitor both editions' scopes feed.
add_library(kv_wordbitmonitor STATIC ${CMAKE_CURRENT_LIST_DIR}/WordBitMonitorDlg.cpp)
target_include_directories(kv_wordbitmonitor PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_wordbitmonitor PUBLIC platform Qt6::Widgets)
