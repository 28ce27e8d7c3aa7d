# Kovalin's application shell.
set(kv_shell_dir ${CMAKE_CURRENT_LIST_DIR})

# Status-bar texts and colours (headless).
add_library(kv_statuspanes STATIC ${kv_shell_dir}/StatusPanes.cpp)
target_link_libraries(kv_statuspanes PUBLIC kv_drivepanes kv_langtext kv_catalog Qt6::Gui)

# The progress dialog over the drive link.
add_library(kv_progressdlg STATIC ${kv_shell_dir}/ProgressCustomDlg.cpp)
target_link_libraries(kv_progressdlg PUBLIC kv_params kv_link platform_ui Qt6::Widgets)

# The application: object, main frame, status poll, add-device dialog.
add_library(kv_shell_app STATIC
  ${kv_shell_dir}/DeviceAddDlg.cpp
  ${kv_shell_dir}/DravelinApp.cpp
  ${kv_shell_dir}/MainFrame.cpp
  ${kv_shell_dir}/StatusPoll.cpp)
target_link_libraries(kv_shell_app PUBLIC kv_shell kv_statuspanes kv_progressdlg kv_params kv_link kv_catalog)
