# The simulated boot loader used by Fenwright's tests, the benchmark and the demo run.
add_library(fw_bootsim STATIC ${CMAKE_CURRENT_LIST_DIR}/BootSim.cpp)
target_include_directories(fw_bootsim PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fw_bootsim PUBLIC platform fw_core Threads::Threads)
