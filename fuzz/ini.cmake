kv_add_fuzzer(ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/IniFuzz.cpp ${CMAKE_SOURCE_DIR}/params/tessvane/IniFunctions.cpp
  LIBS kv_inihelpers kv_fuzzsupport)
