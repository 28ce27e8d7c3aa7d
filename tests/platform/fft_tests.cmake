# FFTW is the reference for the FFT core (tests and benchmarks only).
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
kv_add_gtest(fft_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FftCoreTest.cpp
  LIBS platform PkgConfig::FFTW3)

# The same tests on the core built for the baseline processor alone, so that path runs on a
# machine whose processor would otherwise get the x86-64-v3 clone.
kv_add_gtest(fft_core_baseline_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FftCoreTest.cpp ${CMAKE_SOURCE_DIR}/platform/FftCore.cpp
  LIBS PkgConfig::FFTW3)
target_include_directories(fft_core_baseline_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(fft_core_baseline_tests PRIVATE KV_FFT_NO_CLONES)
