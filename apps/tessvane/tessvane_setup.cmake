# Tessvane's motor set-up windows, registered in main().
if(TARGET Tessvane)
  target_link_libraries(Tessvane PRIVATE tv_motorsetup)
endif()
