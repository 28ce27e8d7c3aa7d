# Tessvane lives in its own program folder beside its data (bin/tessvane/RoruZiza).
if(TARGET tv_shell_app)
  add_executable(Tessvane ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(Tessvane PRIVATE tv_shell_app tv_shell_windows kv_ecat)
  set_target_properties(Tessvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tessvane)
  add_dependencies(Tessvane kv_data)
endif()
