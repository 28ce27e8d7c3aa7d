kv_add_fuzzer(curvefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurveFileFuzz.cpp LIBS kv_motorsetup_model kv_fuzzsupport)
kv_add_fuzzer(curveblock SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurveBlockFuzz.cpp LIBS kv_motorsetup_model kv_fuzzsupport)
