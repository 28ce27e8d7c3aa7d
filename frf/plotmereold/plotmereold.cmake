# PlotmereOld: the frequency-response library of older drives, the dialog of Plotmere in its older
# form. It loads beside Plotmere: everything it links statically stays hidden.
add_library(PlotmereOld SHARED ${CMAKE_CURRENT_LIST_DIR}/ChartWrapperOld.cpp)
target_include_directories(PlotmereOld PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(PlotmereOld PUBLIC Qt6::Core PRIVATE plotmere_core)
target_link_options(PlotmereOld PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
set_target_properties(PlotmereOld PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
