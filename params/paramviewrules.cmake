# The parameter view's rules both editions share (headless).
add_library(kv_paramviewrules STATIC ${CMAKE_CURRENT_LIST_DIR}/ParamViewRules.cpp)
target_include_directories(kv_paramviewrules PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_paramviewrules PUBLIC Qt6::Core)
