# Kovalin's fault history over the serial link and the real-time monitor's reading worker (headless).
add_library(kv_faulthistory STATIC ${CMAKE_CURRENT_LIST_DIR}/FaultHistory.cpp)
target_include_directories(kv_faulthistory PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_faulthistory PUBLIC kv_faulthistory_core kv_catalog kv_link platform Qt6::Core)

add_library(kv_realdata STATIC ${CMAKE_CURRENT_LIST_DIR}/RealDataReader.cpp)
target_link_libraries(kv_realdata PUBLIC kv_params)
