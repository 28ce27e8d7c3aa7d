kv_add_gtest(tv_scope_model_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SampleDecodingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeModelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScopeFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriggerBitsTest.cpp
  LIBS tv_scope_model testsupport)
add_dependencies(tv_scope_model_tests kv_data)
kv_add_gtest(tv_scope_view_model_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScopeViewModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptureTest.cpp
  LIBS tv_scope_model kv_ecatsim testsupport_drive)
add_dependencies(tv_scope_view_model_tests kv_data)
kv_add_gtest(tv_scope_stream_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/StreamDecodingTest.cpp
  LIBS tv_scope_model kv_drivesim testsupport)
kv_add_gtest(tv_scope_upload_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScopeUploadTest.cpp
  LIBS tv_scope_model kv_ecatsim testsupport)
add_dependencies(tv_scope_upload_tests ecatsim)
kv_add_qtest(tv_vscope_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/VScopeTest.cpp LIBS tv_scope testsupport)
add_dependencies(tv_vscope_tests kv_data)
kv_add_qtest(tv_scope_window_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewTest.cpp
  LIBS tv_scope_windows kv_ecatsim testsupport)
add_dependencies(tv_scope_window_tests kv_data)
kv_add_qtest(tv_scope_commands_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScopeCommandsTest.cpp
  LIBS tv_scope_windows kv_ecatsim testsupport)
add_dependencies(tv_scope_commands_tests kv_data)
kv_add_qtest(tv_scope_spectrum_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpectrumTest.cpp
  LIBS tv_scope testsupport PkgConfig::FFTW3)
kv_add_qtest(tv_scope_repeat_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/RepeatDialogTest.cpp
  LIBS tv_scope_windows kv_ecatsim testsupport)
add_dependencies(tv_scope_repeat_tests kv_data)
