# Kovalin's tuning and test-motion dialogs: headless controllers and their windows.
add_library(kv_motion STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MotionKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionJogDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionJogDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/PositionRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJogDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJogDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ZeroDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZeroDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ZeroHoming.cpp)
target_include_directories(kv_motion PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motion PUBLIC kv_gantry_checks kv_wavechart kv_params kv_link kv_controls kv_langtext platform_ui Qt6::Widgets)
