# Helpers shared by the tests of every area.
add_library(testsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/TestEnv.cpp)
target_include_directories(testsupport PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(testsupport PUBLIC platform Qt6::Core)
target_compile_definitions(testsupport PRIVATE KV_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}" KV_BIN_DIR_DEFAULT="${CMAKE_BINARY_DIR}/bin")

# The in-process drive link over the simulated drive's register behaviours.
add_library(testsupport_drive STATIC ${CMAKE_CURRENT_LIST_DIR}/FakeDriveLink.cpp)
target_link_libraries(testsupport_drive PUBLIC testsupport kv_drivesim)

# Kovalin's settings connected to a simulated drive (the shell's window tests).
add_library(testsupport_program STATIC ${CMAKE_CURRENT_LIST_DIR}/ConnectedProgram.cpp)
target_link_libraries(testsupport_program PUBLIC testsupport kv_params kv_drivesim)
