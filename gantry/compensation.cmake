# The compensation table and its files, shared by both editions' precision compensation pages
# (headless; the fuzz target reads the files too).
add_library(kv_compensation STATIC ${CMAKE_CURRENT_LIST_DIR}/CompensationTable.cpp)
target_include_directories(kv_compensation PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_compensation PUBLIC platform Qt6::Core)
