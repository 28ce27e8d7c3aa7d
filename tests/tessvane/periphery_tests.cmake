# Tessvane's colour picker and word monitor.
kv_add_qtest(tv_colour_picker_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColourPickerTest.cpp LIBS tv_controls testsupport)
add_dependencies(tv_colour_picker_tests kv_data)
kv_add_qtest(tv_word_monitor_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/WordMonitorTest.cpp LIBS kv_wordbitmonitor testsupport)
