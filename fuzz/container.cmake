kv_add_fuzzer(container SOURCES ${CMAKE_CURRENT_LIST_DIR}/ContainerFuzz.cpp LIBS fw_core kv_fuzzsupport)
