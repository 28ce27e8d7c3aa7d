# What the parameter view shows (headless).
add_library(kv_paramviewmodel STATIC ${CMAKE_CURRENT_LIST_DIR}/ParamViewModel.cpp)
target_link_libraries(kv_paramviewmodel PUBLIC kv_paramviewrules kv_recipe kv_params Qt6::Core)
