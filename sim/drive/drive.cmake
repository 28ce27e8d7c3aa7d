# The simulated servo drive: a register map behind a pty, answering as a drive on a serial line.
add_library(kv_drivesim STATIC ${CMAKE_CURRENT_LIST_DIR}/DriveSim.cpp ${CMAKE_CURRENT_LIST_DIR}/FrfResponder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionModel.cpp ${CMAKE_CURRENT_LIST_DIR}/StreamKnobs.cpp)
target_include_directories(kv_drivesim PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_drivesim PUBLIC platform Threads::Threads PRIVATE PkgConfig::SQLITE3)
# The drive side of a trigger capture and the decoded request log.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ScopeCapture.cpp ${CMAKE_CURRENT_LIST_DIR}/RequestLog.cpp)
# The behaviours outside the serial simulator (the in-process link, the EtherCAT slaves).
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BehaviourHost.cpp)
# The digital inputs and outputs with their forcing.
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DIDOResponder.cpp)
