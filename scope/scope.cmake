# The scope code both editions share: snapshot files (and the spectrum analysis later).
add_library(scope_common STATIC ${CMAKE_CURRENT_LIST_DIR}/BitmapFile.cpp)
target_include_directories(scope_common PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(scope_common PUBLIC platform Qt6::Gui)
