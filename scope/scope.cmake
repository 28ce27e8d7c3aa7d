# The scope code both editions share: snapshot files, the trace scale arithmetic, the spectrum
# transform and curves (headless) and the spectrum graph (widget).
add_library(scope_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BitmapFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChannelScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CursorReadout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopeIniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaveFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TraceDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFT.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FFTCurve.cpp)
target_include_directories(scope_common PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(scope_common PUBLIC platform Qt6::Gui)

add_library(scope_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/FFTGraph.cpp ${CMAKE_CURRENT_LIST_DIR}/FFTGraph.h
  ${CMAKE_CURRENT_LIST_DIR}/ScopeCursorDlg.cpp ${CMAKE_CURRENT_LIST_DIR}/ScopeCursorDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolGlyph.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolGlyph.h)
target_link_libraries(scope_ui PUBLIC scope_common Qt6::Widgets)
