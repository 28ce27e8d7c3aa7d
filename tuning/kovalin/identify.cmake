# Kovalin's identification windows (inertia, current loop, magnetic poles, UVW order, Hall
# sensors): headless controllers and their windows.
add_library(kv_identify STATIC
  ${CMAKE_CURRENT_LIST_DIR}/IdentifyKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InertiaIdentify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurrentLoopTune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoleIdentify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinearIdentify.cpp)
target_include_directories(kv_identify PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_identify PUBLIC kv_motion)
