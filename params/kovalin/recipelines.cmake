# The lines of recipe files and the comparison of two, over any model's parameter records
# (headless; Tessvane's comparison uses it too).
add_library(kv_recipelines STATIC ${CMAKE_CURRENT_LIST_DIR}/RecipeLines.cpp)
target_link_libraries(kv_recipelines PUBLIC kv_parammodel Qt6::Core)
