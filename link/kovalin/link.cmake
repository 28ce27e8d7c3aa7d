# Kovalin's drive link: serial port, receive path, worker thread, Modbus RTU master.
file(GLOB kv_link_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(kv_link STATIC ${kv_link_sources})
target_include_directories(kv_link PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_link PUBLIC platform Qt6::Core Threads::Threads)
# The drive-link interface reads the settings object and the parameter map; kv_params links
# kv_link in turn, so the dependency is on the consumers' link line only (no build cycle).
target_link_libraries(kv_link INTERFACE kv_params)
