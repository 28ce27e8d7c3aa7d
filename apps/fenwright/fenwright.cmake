add_executable(Fenwright ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(Fenwright PRIVATE fw_ui)
