# What both editions' shells share and that needs no drive link: the single-instance rule, the
# relabelling of dialogs from the language file, the registry of the main frame's windows and the
# drive work the user-interface thread hands to a worker, the factory access dialog and the
# parameter file comparison window.
add_library(kv_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRegistry.h
  ${CMAKE_CURRENT_LIST_DIR}/BusyWork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChildFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FactoryLoginDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamFileCompareDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusPaneBar.cpp)
target_include_directories(kv_shell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_shell PUBLIC platform_ui Qt6::Widgets Qt6::Network)

# The status-bar panes both editions show for the current drive (headless).
add_library(kv_drivepanes STATIC ${CMAKE_CURRENT_LIST_DIR}/StatusPanes.cpp)
target_include_directories(kv_drivepanes PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_drivepanes PUBLIC kv_faultdictionary platform Qt6::Gui)
# The shape both editions' parameter transfer dialogs share (progress, failure list, worker).
add_library(kv_transferdlg STATIC ${CMAKE_CURRENT_LIST_DIR}/TransferDlg.cpp)
target_link_libraries(kv_transferdlg PUBLIC kv_shell kv_controls kv_link kv_parammodel Qt6::Widgets)
