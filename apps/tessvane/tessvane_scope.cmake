# Tessvane's scope windows, registered in main().
if(TARGET Tessvane)
  target_link_libraries(Tessvane PRIVATE tv_scope_windows)
endif()
