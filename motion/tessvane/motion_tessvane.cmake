# Tessvane's test-motion dialogs: Kovalin's controllers over one EtherCAT slave, with what
# Tessvane does differently in its own classes, and the windows around them.
add_library(tv_motion STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MotionKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedJog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JogDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JogDialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/Homing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotionDialogs.h)
target_include_directories(tv_motion PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_motion PUBLIC kv_motion kv_paramscaling tv_link tv_parammodel tv_motorsave Qt6::Widgets)

# Their registration with Tessvane's main frame.
add_library(tv_motion_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/MotionRegistration.cpp)
target_link_libraries(tv_motion_windows PUBLIC tv_motion tv_shell_app)
