# Tessvane's gain tuning: Kovalin's controllers and windows over one EtherCAT slave, with what
# Tessvane does differently in its own classes.
add_library(tv_tuning STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GainTuning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneWindows.h)
target_include_directories(tv_tuning PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_tuning PUBLIC kv_tuning tv_motion tv_controls)

# Its registration with Tessvane's main frame.
add_library(tv_tuning_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/TuningRegistration.cpp)
target_link_libraries(tv_tuning_windows PUBLIC tv_tuning tv_shell_app)
