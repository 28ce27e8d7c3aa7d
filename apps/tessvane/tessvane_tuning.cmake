# Tessvane's gain tuning window, registered in main().
if(TARGET Tessvane)
  target_link_libraries(Tessvane PRIVATE tv_tuning_windows)
endif()
