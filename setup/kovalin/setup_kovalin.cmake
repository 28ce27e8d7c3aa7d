# Kovalin's drive setup: the parameter group files.
add_library(kv_setup_groups STATIC ${CMAKE_CURRENT_LIST_DIR}/GroupTune.cpp)
target_include_directories(kv_setup_groups PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_setup_groups PUBLIC kv_inihelpers platform Qt6::Core)
