# The main frame's tool dialogs of this shell: fault manager and dictionary, real-time monitor.
add_library(kv_tooldialogs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ErrorManagerDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DlgParamRealData.cpp)
target_link_libraries(kv_tooldialogs PUBLIC kv_faultviews kv_faulthistory kv_realdata kv_params kv_langtext platform_ui Qt6::Widgets)
# The shell's registration opens them, and the login dialog.
target_link_libraries(kv_functionview PUBLIC kv_tooldialogs kv_paramdlgs)
