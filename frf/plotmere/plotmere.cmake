# Plotmere: the frequency-response library of newer drives. The dialog and its test sequence are a
# static core (tests link it directly); the shared library around it exports CChartWrapper only:
# everything it links statically stays hidden, so PlotmereOld's classes of the same names can load
# beside it.
file(GLOB kv_plotmere_core CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER kv_plotmere_core EXCLUDE REGEX "/ChartWrapper\\.cpp$")
add_library(plotmere_core STATIC ${kv_plotmere_core})
target_include_directories(plotmere_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(plotmere_core PUBLIC wenfold frf_ui kv_link platform_ui Qt6::Widgets)
set_target_properties(plotmere_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(Plotmere SHARED ${CMAKE_CURRENT_LIST_DIR}/ChartWrapper.cpp)
target_include_directories(Plotmere PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(Plotmere PRIVATE plotmere_core)
target_link_options(Plotmere PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
set_target_properties(Plotmere PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
