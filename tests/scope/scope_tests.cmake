kv_add_gtest(kv_scope_model_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScopeModelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BitmapFileTest.cpp
  LIBS kv_scope_model scope_common testsupport)
kv_add_qtest(kv_vscope_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/VScopeTest.cpp LIBS kv_scope testsupport)
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
kv_add_gtest(kv_scope_spectrum_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FFTTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FFTCurveTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScopeSpectrumTest.cpp
  LIBS kv_scope_model scope_common PkgConfig::FFTW3)
kv_add_qtest(kv_spectrum_widget_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpectrumWidgetsTest.cpp
  LIBS kv_scope testsupport)
kv_add_gtest(kv_scope_bits_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitChannelsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TriggerSettingTest.cpp
  LIBS kv_scope_bits kv_drivesim testsupport)
add_dependencies(kv_scope_bits_tests kv_data)
kv_add_qtest(kv_scope_setting_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/OSCSettingPageTest.cpp
  LIBS kv_scope_setting testsupport_drive)
add_dependencies(kv_scope_setting_tests kv_data)
kv_add_qtest(kv_scope_view_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewTest.cpp
  LIBS kv_scope_view testsupport_drive)
add_dependencies(kv_scope_view_tests kv_data)

kv_add_gtest(kv_wavefile_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaveFileTest.cpp
  LIBS kv_scope_stream testsupport)
kv_add_gtest(kv_scope_stream_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/StreamTest.cpp
  LIBS kv_scope_stream kv_drivesim testsupport)
kv_add_gtest(kv_trigger_sampler_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TriggerSamplerTest.cpp
  LIBS kv_scope_capture testsupport_drive)
kv_add_qtest(kv_scope_capture_view_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScopeCaptureViewTest.cpp
  LIBS kv_scope_view testsupport_drive)
add_dependencies(kv_scope_capture_view_tests kv_data)
kv_add_qtest(kv_scope_wave_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/NewScopeWaveTest.cpp
  LIBS kv_scope_view kv_drivesim testsupport)
add_dependencies(kv_scope_wave_tests kv_data)
