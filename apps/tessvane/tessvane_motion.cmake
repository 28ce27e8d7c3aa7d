# Tessvane's test-motion windows, registered in main().
if(TARGET Tessvane)
  target_link_libraries(Tessvane PRIVATE tv_motion_windows)
endif()
