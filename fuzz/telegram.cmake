kv_add_fuzzer(telegram SOURCES ${CMAKE_CURRENT_LIST_DIR}/TelegramFuzz.cpp LIBS kv_functionplan kv_fuzzsupport)
