set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(wenfold_tests SOURCES ${d}/WenfoldTest.cpp ${d}/FrfFileTest.cpp LIBS wenfold testsupport)
kv_add_gtest(frf_widget_tests SOURCES ${d}/FrfWidgetTest.cpp LIBS frf_ui testsupport Qt6::Test)
# The middle-button paste needs an X selection, which the offscreen platform lacks.
add_test(NAME frf_widget_x11
         COMMAND xvfb-run -a $<TARGET_FILE:frf_widget_tests>
                 --gtest_filter=COvraEdit.NotEditableRefusesMiddleClickPasteAndDrop
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(frf_widget_x11 PROPERTIES LABELS frf ENVIRONMENT
  "QT_QPA_PLATFORM=xcb;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
kv_add_gtest(plotmere_tests SOURCES ${d}/PlotmereTest.cpp
  LIBS plotmere_core kv_link kv_params kv_langtext kv_drivesim testsupport Qt6::Test)
# Through the shared library, as the programs link it.
kv_add_gtest(plotmere_wrapper_tests SOURCES ${d}/PlotmereWrapperTest.cpp LIBS Plotmere PlotmereOld testsupport_drive Qt6::Widgets)
