# Frequency-response code shared by Plotmere and PlotmereOld: the spectral analysis (headless) and
# the chart and edit widgets. Both are static, linked into each library, so each library keeps its
# own analysis settings.
add_library(wenfold STATIC ${CMAKE_CURRENT_LIST_DIR}/Wenfold.cpp ${CMAKE_CURRENT_LIST_DIR}/FrfMath.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/FrfFile.cpp)
target_include_directories(wenfold PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(wenfold PUBLIC platform Qt6::Core)

find_package(QCustomPlotQt6 REQUIRED)
add_library(frf_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/UserControl1.cpp ${CMAKE_CURRENT_LIST_DIR}/OvraEdit.cpp)
target_include_directories(frf_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(frf_ui PUBLIC platform Qt6::Widgets Qt6::PrintSupport QCustomPlotQt6::QCustomPlotQt6)
