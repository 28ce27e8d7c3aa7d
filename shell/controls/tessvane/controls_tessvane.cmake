# Tessvane's own controls: the editable parameter list and the function-code display reach the
# slave parameter model and the drive link; the colour picker and its palette show keyed texts.
file(GLOB tv_controls_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
add_library(tv_controls STATIC ${tv_controls_sources})
target_link_libraries(tv_controls PUBLIC kv_controls tv_parammodel tv_langtext platform_ui Qt6::Widgets)
