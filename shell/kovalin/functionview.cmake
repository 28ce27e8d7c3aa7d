# The function view and its pages. The tree plan, the telegram file and the monitor rules need no
# widgets (kv_functionplan).
add_library(kv_functionplan STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FunctionTreePlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonitorModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Telegram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionHistory.cpp)
target_include_directories(kv_functionplan PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_functionplan PUBLIC kv_params kv_catalog kv_templatelist Qt6::Core)

add_library(kv_functionview STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FunctionDiagramView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonitorChildDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TelegramMonitorChildDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HisVersionDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellRegistration.cpp)
target_link_libraries(kv_functionview PUBLIC kv_functionplan kv_shell_app kv_controls kv_langtext Qt6::Widgets)
