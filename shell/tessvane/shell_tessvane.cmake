# The current slave's status poll and its status-bar panes (headless).
add_library(tv_statuspoll STATIC ${CMAKE_CURRENT_LIST_DIR}/StatusPoll.cpp)
target_include_directories(tv_statuspoll PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_statuspoll PUBLIC kv_drivepanes tv_parammodel tv_link platform)

# Tessvane's application and main frame.
add_library(tv_shell_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DravelinApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EtherCATDeviceScanDlg.cpp)
target_include_directories(tv_shell_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_shell_app PUBLIC kv_shell tv_statuspoll tv_parammodel tv_link tv_langtext platform_ui Qt6::Widgets)
# The parameter view, the real-time monitor, the fault manager, the DI/DO monitor and the
# whole-machine window, registered with the frame.
add_library(tv_shell_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ErrorManagerDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DIDOStatusDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlaveTransferDlgs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamCompareDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgParamCompare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParaView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgParamRealData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellRegistration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamTransferDlgs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamViewCommands.cpp)
target_link_libraries(tv_shell_windows PUBLIC tv_shell_app kv_faultviews kv_didoforce kv_controls kv_recipelines tv_controls kv_realdata kv_transferdlg tv_motorsave)

# Saving a drive's motor parameters, on Kovalin's progress dialog over one slave's link.
add_library(tv_motorsave STATIC ${CMAKE_CURRENT_LIST_DIR}/MotorSave.cpp)
target_include_directories(tv_motorsave PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_motorsave PUBLIC kv_progressdlg kv_link tv_link platform_ui Qt6::Widgets)
