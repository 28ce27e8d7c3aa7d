# Scope benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_scope_frame ${CMAKE_CURRENT_LIST_DIR}/ScopeFrameBench.cpp)
target_link_libraries(bench_scope_frame PRIVATE kv_scope)

pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
add_executable(bench_scope_fft ${CMAKE_CURRENT_LIST_DIR}/FftBench.cpp)
target_link_libraries(bench_scope_fft PRIVATE scope_common PkgConfig::FFTW3)

add_executable(bench_scope_stream ${CMAKE_CURRENT_LIST_DIR}/StreamBench.cpp)
target_link_libraries(bench_scope_stream PRIVATE kv_scope_stream kv_drivesim)

add_executable(bench_tv_scope_frame ${CMAKE_CURRENT_LIST_DIR}/TvScopeFrameBench.cpp)
target_link_libraries(bench_tv_scope_frame PRIVATE tv_scope)
