# EtherCAT master benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_ecat_roundtrip ${CMAKE_CURRENT_LIST_DIR}/FrameRoundtripBench.cpp)
target_link_libraries(bench_ecat_roundtrip PRIVATE kv_ecat kv_ecatsim)

add_executable(bench_ecat_sdo ${CMAKE_CURRENT_LIST_DIR}/SdoBench.cpp)
target_link_libraries(bench_ecat_sdo PRIVATE kv_ecat kv_ecatsim)

add_executable(bench_ecat_scope_upload ${CMAKE_CURRENT_LIST_DIR}/ScopeUploadBench.cpp)
target_link_libraries(bench_ecat_scope_upload PRIVATE tv_link kv_ecatsim)
