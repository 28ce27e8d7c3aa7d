# Parameter record and map.
add_library(kv_parammodel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DBParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMap.cpp)
target_include_directories(kv_parammodel PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_parammodel PUBLIC platform kv_paramscaling Qt6::Core)
