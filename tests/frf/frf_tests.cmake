set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(wenfold_tests SOURCES ${d}/WenfoldTest.cpp ${d}/FrfFileTest.cpp LIBS wenfold testsupport)
kv_add_gtest(frf_widget_tests SOURCES ${d}/FrfWidgetTest.cpp LIBS frf_ui testsupport Qt6::Test)
kv_add_gtest(plotmere_tests SOURCES ${d}/PlotmereTest.cpp
  LIBS plotmere_core kv_link kv_params kv_langtext kv_drivesim testsupport Qt6::Test)
# Through the shared library, as the programs link it.
kv_add_gtest(plotmere_wrapper_tests SOURCES ${d}/PlotmereWrapperTest.cpp LIBS Plotmere PlotmereOld testsupport_drive Qt6::Widgets)
