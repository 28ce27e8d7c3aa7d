# Scaling arithmetic shared by Kovalin's and Tessvane's parameter definitions.
add_library(kv_paramscaling STATIC ${CMAKE_CURRENT_LIST_DIR}/ParamScaling.cpp)
target_include_directories(kv_paramscaling PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_paramscaling PUBLIC Qt6::Core)
