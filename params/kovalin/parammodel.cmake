# Parameter record and map, and the model queries of the settings object.
add_library(kv_parammodel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DBParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysParamModel.cpp)
target_include_directories(kv_parammodel PUBLIC ${CMAKE_SOURCE_DIR})
# The settings object is one class over two libraries; its constructor and the process-wide
# instance live in kv_params, so whoever links the model gets the rest of the class too.
target_link_libraries(kv_parammodel PUBLIC platform kv_paramscaling Qt6::Core INTERFACE kv_params)
