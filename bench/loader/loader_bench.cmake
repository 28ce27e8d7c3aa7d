add_executable(fw_bench ${CMAKE_CURRENT_LIST_DIR}/YModemBench.cpp)
target_link_libraries(fw_bench PRIVATE fw_core fw_bootsim benchmark::benchmark)
set_target_properties(fw_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
