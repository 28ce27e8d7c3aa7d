# Kovalin's oscilloscope: the trace model and the spectrum analysis (headless), the trace control and
# the resonance dialog.
add_library(kv_scope_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeSpectrum.cpp)
target_include_directories(kv_scope_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_scope_model PUBLIC scope_common platform Qt6::Core)

find_package(QCustomPlotQt6 REQUIRED)
add_library(kv_scope STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VScope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VScopeDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VScope.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogScopeFft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogScopeFft.h)
target_link_libraries(kv_scope PUBLIC kv_scope_model scope_ui kv_langtext platform_ui Qt6::Widgets
  Qt6::PrintSupport QCustomPlotQt6::QCustomPlotQt6)

# The setting page's channel and trigger records, the unpacking of sample bytes into channel
# values, and the bit channels of loaded waveform files rebuilt from the I/O definitions
# (headless).
add_library(kv_scope_bits STATIC ${CMAKE_CURRENT_LIST_DIR}/DISelecDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/TriggerSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleUnpack.cpp)
target_include_directories(kv_scope_bits PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_scope_bits PUBLIC kv_params platform Qt6::Core)

# The scope's setting page and its four side pages.
add_library(kv_scope_setting STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OSCSettingChildDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OSCSettingChildDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/DISettingChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DISettingChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/OperateChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperateChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/WaveFileParamDetailsChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaveFileParamDetailsChildDlg.h)
target_link_libraries(kv_scope_setting PUBLIC kv_scope kv_scope_bits kv_setup_groups kv_controls kv_params
  kv_langtext Qt6::Widgets)

# The scope window: trigger capture (headless), then the frame, the view and its dialogs.
add_library(kv_scope_capture STATIC ${CMAKE_CURRENT_LIST_DIR}/TriggerSampler.cpp)
target_include_directories(kv_scope_capture PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_scope_capture PUBLIC kv_scope_bits platform Threads::Threads)

add_library(kv_scope_view STATIC
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeView.h
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewWave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeCursorDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeCursorDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/TriggerLocationTimeDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriggerLocationTimeDlg.h)
target_link_libraries(kv_scope_view PUBLIC kv_wordbitmonitor kv_scope_capture kv_scope_setting kv_scope_stream kv_functionview kv_link
  Qt6::Widgets)

# Waveform files and continuous sampling without widgets: the .rscope record, its writer and
# parser, the stream packet check, the trace fill and the stream worker.
add_library(kv_scope_stream STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WaveFileRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StreamDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StreamSession.cpp)
target_include_directories(kv_scope_stream PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_scope_stream PUBLIC kv_scope_model kv_scope_bits kv_link kv_params kv_langtext Qt6::Core)
