# Kovalin's identification windows (inertia, current loop, magnetic poles, UVW order, Hall
# sensors): headless controllers and their windows, and their registration with the main frame.
add_library(kv_identify STATIC
  ${CMAKE_CURRENT_LIST_DIR}/IdentifyKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InertiaIdentify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurrentLoopTune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoleIdentify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinearIdentify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentifyWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentifyWidgets.h
  ${CMAKE_CURRENT_LIST_DIR}/InertiaIdentifyDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InertiaIdentifyDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/DDlEleLoopTuneChildDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DDlEleLoopTuneChildDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/PoleIdentifyDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoleIdentifyDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/DDLIdentifyDlgs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DDLIdentifyDlgs.h)
target_include_directories(kv_identify PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_identify PUBLIC kv_motion)

add_library(kv_identify_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/IdentifyRegistration.cpp)
target_link_libraries(kv_identify_windows PUBLIC kv_identify kv_shell_app)
