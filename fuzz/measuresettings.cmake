kv_add_fuzzer(measuresettings SOURCES ${CMAKE_CURRENT_LIST_DIR}/MeasureSettingsFuzz.cpp LIBS kv_measuresettings kv_fuzzsupport)
