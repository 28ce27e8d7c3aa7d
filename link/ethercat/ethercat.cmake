# Our EtherCAT master: frame codec, raw-socket and socketpair transports, adapters, the context.
file(GLOB kv_ecat_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(kv_ecat STATIC ${kv_ecat_sources})
target_include_directories(kv_ecat PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_ecat PUBLIC Threads::Threads)
