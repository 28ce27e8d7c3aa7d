kv_add_fuzzer(tvwavefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/TvWaveFileFuzz.cpp LIBS tv_scope_model kv_fuzzsupport)
if(TARGET fuzz_tvwavefile)
  target_compile_definitions(fuzz_tvwavefile PRIVATE
    KV_TV_LANGUAGE_FILE="${CMAKE_SOURCE_DIR}/data/tessvane/RoruZiza/english_US.ini")
endif()
