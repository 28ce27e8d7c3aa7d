# Our replacements for the Windows platform. `platform` is headless (Qt Core and Network);
# `platform_ui` holds what needs widgets (files named Widget*.cpp).
file(GLOB kv_platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER kv_platform_sources EXCLUDE REGEX "/Widget[^/]*\\.cpp$")
file(GLOB kv_platform_ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Widget*.cpp)

add_library(platform STATIC ${kv_platform_sources})
target_include_directories(platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform PUBLIC Qt6::Core Qt6::Network Threads::Threads util)

add_library(platform_ui STATIC ${kv_platform_ui_sources})
target_link_libraries(platform_ui PUBLIC platform Qt6::Widgets)
