# Tessvane's EtherCAT drive link over our master (headless).
add_library(tv_link STATIC ${CMAKE_CURRENT_LIST_DIR}/ECATMaster.cpp ${CMAKE_CURRENT_LIST_DIR}/LinkSettings.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/InterfaceModbusRtu.cpp ${CMAKE_CURRENT_LIST_DIR}/SlaveLink.cpp)
target_include_directories(tv_link PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_link PUBLIC kv_ecat platform Qt6::Core)
# Tessvane's worker thread is Kovalin's (link/tessvane/Thread.h).
target_link_libraries(tv_link PUBLIC kv_link)
