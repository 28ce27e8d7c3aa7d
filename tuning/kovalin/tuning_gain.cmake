# The gain tuning: headless controllers, the result table's data and the tuning window.
target_sources(kv_motion PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ETune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManualTune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/STune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneLimitSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuneResultTable.cpp)
target_link_libraries(kv_motion PUBLIC kv_controls_kovalin kv_setup_groups)
