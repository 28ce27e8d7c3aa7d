# Tessvane's oscilloscope without widgets: the trace containers, the sample and stream decoders and
# the scope view's capture and recording model.
add_library(tv_scope_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleDecoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriggerDialogModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatSampling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeWaveFile.cpp)
target_include_directories(tv_scope_model PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_scope_model PUBLIC kv_scope_model kv_scope_bits kv_scope_capture kv_scope_stream scope_common
  tv_link tv_parammodel tv_langtext platform Qt6::Gui)

# The drawing control (widget) and the resonance dialog its pick opens.
add_library(tv_scope STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VScope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VScope.h
  ${CMAKE_CURRENT_LIST_DIR}/VScopeDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogScopeFft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogScopeFft.h)
target_link_libraries(tv_scope PUBLIC tv_scope_model scope_common kv_scope kv_controls platform Qt6::Widgets)

# The scope window: the frame with its toolbar, the view and its dialogs.
add_library(tv_scope_view STATIC
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeView.h
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeCursorDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeCursorDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeContiPathDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeContiPathDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/NewScopeViewCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewTrigerDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewTrigerDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/BitSelectionDlgs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitSelectionDlgs.h
  ${CMAKE_CURRENT_LIST_DIR}/RepeatSingSampleDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatSingSampleDlg.h)
target_link_libraries(tv_scope_view PUBLIC tv_scope scope_ui tv_controls Wavrel kv_controls kv_wordbitmonitor kv_shell
  tv_parammodel platform_ui Qt6::Widgets)

# The registration with the main frame.
add_library(tv_scope_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/ScopeRegistration.cpp)
target_link_libraries(tv_scope_windows PUBLIC tv_scope_view tv_shell_app)
