# Tessvane's application and main frame.
add_library(tv_shell_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DravelinApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp)
target_include_directories(tv_shell_app PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_shell_app PUBLIC kv_shell tv_parammodel tv_link tv_langtext platform_ui Qt6::Widgets)
# The fault manager and the DI/DO monitor, registered with the frame.
add_library(tv_shell_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ErrorManagerDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DIDOStatusDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellRegistration.cpp)
target_link_libraries(tv_shell_windows PUBLIC tv_shell_app kv_faultviews kv_didoforce)
