# The drive's fault history both editions read: records, texts, filter and export (headless).
add_library(kv_faulthistory_core STATIC ${CMAKE_CURRENT_LIST_DIR}/FaultHistory.cpp)
target_include_directories(kv_faulthistory_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_faulthistory_core PUBLIC kv_faultdictionary platform Qt6::Core)
