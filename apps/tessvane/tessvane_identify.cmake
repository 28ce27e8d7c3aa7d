# Tessvane's identification windows, registered in main().
if(TARGET Tessvane)
  target_link_libraries(Tessvane PRIVATE tv_identify_windows)
endif()
