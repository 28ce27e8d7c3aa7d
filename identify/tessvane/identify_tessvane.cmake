# Tessvane's identification: Kovalin's controllers and windows over one EtherCAT slave with what
# Tessvane does differently in its own classes, and the rotary direct drives' pole identification.
add_library(tv_identify STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Identification.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentifyWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentifyWindows.h)
target_include_directories(tv_identify PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_identify PUBLIC kv_identify tv_motion)

# Its registration with Tessvane's main frame.
add_library(tv_identify_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/IdentifyRegistration.cpp)
target_link_libraries(tv_identify_windows PUBLIC tv_identify tv_shell_app)
