# Parameter recipe and backup files (headless).
add_library(kv_recipe STATIC ${CMAKE_CURRENT_LIST_DIR}/Recipe.cpp)
target_link_libraries(kv_recipe PUBLIC kv_recipelines kv_params Qt6::Core)
