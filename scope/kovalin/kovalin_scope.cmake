# Kovalin's oscilloscope: the trace model (headless) and the trace control.
add_library(kv_scope_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeModel.cpp)
target_include_directories(kv_scope_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_scope_model PUBLIC platform Qt6::Core)

add_library(kv_scope STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VScope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VScopeDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VScope.h)
target_link_libraries(kv_scope PUBLIC kv_scope_model scope_common kv_langtext platform_ui Qt6::Widgets)
