# Gantry and precision compensation: the servo readiness check the motion dialogs share.
add_library(kv_gantry_checks STATIC ${CMAKE_CURRENT_LIST_DIR}/ServoReady.cpp)
target_include_directories(kv_gantry_checks PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_gantry_checks PUBLIC kv_params kv_langtext platform Qt6::Core)
