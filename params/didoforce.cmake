# Forcing a drive's DI/DO terminals, shared by both editions' monitors (headless).
add_library(kv_didoforce STATIC ${CMAKE_CURRENT_LIST_DIR}/DIDOForce.cpp)
target_include_directories(kv_didoforce PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_didoforce PUBLIC platform Qt6::Core)
