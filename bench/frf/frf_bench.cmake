# Frequency-response benchmarks: built with the project, run by hand (they print "name value" lines).
pkg_check_modules(FFTW3_BENCH REQUIRED IMPORTED_TARGET fftw3)
add_executable(bench_frf_fft ${CMAKE_CURRENT_LIST_DIR}/FftBench.cpp)
target_link_libraries(bench_frf_fft PRIVATE platform PkgConfig::FFTW3_BENCH)

add_executable(bench_frf_chart ${CMAKE_CURRENT_LIST_DIR}/ChartFeedBench.cpp)
target_link_libraries(bench_frf_chart PRIVATE frf_ui)
