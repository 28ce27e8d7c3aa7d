# The parameter view's dialogs: access, transfers.
add_library(kv_paramdlgs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ParamLoginDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParamTransferDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgParamCompare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgParamCustom.cpp)
target_link_libraries(kv_paramdlgs PUBLIC kv_transferdlg kv_shell kv_controls_kovalin kv_recipe kv_paramtransfer kv_params platform_ui Qt6::Widgets)
# The parameter view and its frame.
add_library(kv_paramview STATIC ${CMAKE_CURRENT_LIST_DIR}/ParaView.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaViewCommands.cpp)
target_link_libraries(kv_paramview PUBLIC kv_paramdlgs kv_paramviewmodel kv_shell_app)
