# Wavrel, the trace-window library. Its objects are built once, with hidden symbols, into the
# shared library (which exports CCorvelTraceAPI and ICurveBase) and into a static copy through
# which the tests reach the window and its model.
#
# The platform layer is not linked into the shared library: its programs link it (it comes with
# Wavrel as an interface dependency), so the library and the program share one message registry
# and one prompt service.
file(GLOB wavrel_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
add_library(wavrel_objs OBJECT ${wavrel_sources})
target_include_directories(wavrel_objs PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(wavrel_objs PRIVATE WAVREL_BUILD)
set_target_properties(wavrel_objs PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(wavrel_objs PUBLIC Qt6::Widgets)

add_library(Wavrel SHARED $<TARGET_OBJECTS:wavrel_objs>)
target_include_directories(Wavrel PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(Wavrel PUBLIC Qt6::Widgets INTERFACE platform)

add_library(wavrel_internal STATIC $<TARGET_OBJECTS:wavrel_objs>)
target_include_directories(wavrel_internal PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(wavrel_internal PUBLIC Qt6::Widgets platform)
