# Kovalin's own controls: the parameter lists and the function-code display reach the parameter
# map and the drive link.
file(GLOB kv_controls_kovalin_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
add_library(kv_controls_kovalin STATIC ${kv_controls_kovalin_sources})
target_link_libraries(kv_controls_kovalin PUBLIC kv_controls kv_params kv_link kv_langtext Qt6::Widgets)
