# Kovalin's drive link: serial port, receive path, worker thread, Modbus RTU master.
file(GLOB kv_link_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(kv_link STATIC ${kv_link_sources})
target_include_directories(kv_link PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_link PUBLIC platform Qt6::Core Threads::Threads)
