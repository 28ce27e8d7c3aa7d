# Kovalin's test-motion dialogs (jogs, homing, multi-segment tasks): headless controllers, the
# motion kit the tuning and identification controllers share, and their windows.
# The preset task files (headless; the fuzz target reads them too).
add_library(kv_taskfile STATIC ${CMAKE_CURRENT_LIST_DIR}/MultiTaskFile.cpp)
target_include_directories(kv_taskfile PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_taskfile PUBLIC kv_catalog Qt6::Core PkgConfig::PUGIXML)

# The speed-profile chart of the motion dialogs.
add_library(kv_wavechart STATIC ${CMAKE_CURRENT_LIST_DIR}/SingleWaveChart.cpp)
target_include_directories(kv_wavechart PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_wavechart PUBLIC platform Qt6::Widgets)

add_library(kv_motion STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ServoReady.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiTaskWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiTaskWidgets.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiMotionTaskSettingDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiMotionTaskSettingDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiPrePositionChildDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiPrePositionChildDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiPreSpeedChildDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiPreSpeedChildDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/PositionJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionJogDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionJogDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/PositionRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJogDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJogDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/SpeedTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZeroDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZeroDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ZeroHoming.cpp)
target_include_directories(kv_motion PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_motion PUBLIC kv_wavechart kv_params kv_link kv_controls kv_langtext kv_taskfile kv_setup_controls platform_ui Qt6::Widgets)
