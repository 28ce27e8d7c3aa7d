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

# The speed-profile chart of the motion dialogs.
add_library(kv_wavechart STATIC ${CMAKE_CURRENT_LIST_DIR}/SingleWaveChart.cpp)
target_include_directories(kv_wavechart PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_wavechart PUBLIC platform Qt6::Widgets)
