# FFTW is the reference for the FFT core (tests and benchmarks only).
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
kv_add_gtest(fft_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FftCoreTest.cpp
  LIBS platform PkgConfig::FFTW3)
