# Shared custom controls (widgets) that Kovalin's pages and Fenwright embed.
file(GLOB kv_controls_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
add_library(kv_controls STATIC ${kv_controls_sources})
target_include_directories(kv_controls PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_controls PUBLIC kv_paramscaling platform Qt6::Widgets)
# The program's PNG pictures, one "<id>.png" each, under ":/png/".
file(GLOB kv_controls_png CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/png/*.png)
qt_add_resources(kv_controls kv_controls_png
  PREFIX /
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${kv_controls_png})
