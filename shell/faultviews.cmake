# The fault views both editions show over their own texts and drive access.
add_library(kv_faultviews STATIC ${CMAKE_CURRENT_LIST_DIR}/FaultViews.cpp)
target_include_directories(kv_faultviews PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_faultviews PUBLIC kv_faulthistory_core platform_ui Qt6::Widgets)
