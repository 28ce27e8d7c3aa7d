add_executable(bootsim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(bootsim PRIVATE fw_bootsim Qt6::Core)
