# The simulated EtherCAT slave segment (tests, benchmarks and the ecatsim program only).
add_library(kv_ecatsim STATIC ${CMAKE_CURRENT_LIST_DIR}/EcatSlave.cpp ${CMAKE_CURRENT_LIST_DIR}/EcatSegment.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/VethNamespace.cpp ${CMAKE_CURRENT_LIST_DIR}/EcatDriveModel.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/EcatDriveHook.cpp ${CMAKE_CURRENT_LIST_DIR}/EcatDriveCommands.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/EcatMotion.cpp ${CMAKE_CURRENT_LIST_DIR}/EcatDriveStatus.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/EcatResponders.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/EcatControl.cpp)
target_include_directories(kv_ecatsim PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_ecatsim PUBLIC kv_ecat kv_drivesim Threads::Threads)
