# Every test carries the label of its folder under tests/ ("link", "shell", ...), and the target
# kv_tests_<folder> builds that folder's tests: scripts/test tsan builds and runs a few folders.
function(kv_test_area out name)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_LIST_DIR})
  string(REGEX REPLACE "/.*" "" area "${rel}")
  if(area STREQUAL "" OR area MATCHES "^\\.\\.")
    set(area other)
  endif()
  if(NOT TARGET kv_tests_${area})
    add_custom_target(kv_tests_${area})
  endif()
  add_dependencies(kv_tests_${area} ${name})
  set(${out} ${area} PARENT_SCOPE)
endfunction()

# kv_add_gtest(<name> SOURCES ... LIBS ...)
#   A GoogleTest executable whose cases ctest discovers when it runs (so they run in parallel).
function(kv_add_gtest name)
  cmake_parse_arguments(T "" "WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  kv_test_area(area ${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
                       PROPERTIES LABELS ${area}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# kv_add_qtest(<name> SOURCES ... LIBS ...)
#   A QtTest executable, one ctest entry, run under the offscreen platform.
function(kv_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  kv_test_area(area ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${area} ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# kv_add_fuzzer(<name> SOURCES ... LIBS ...)
#   A libFuzzer target (fuzz build only, see fuzz/fuzz.cmake): the executable fuzz/<name> in the
#   build folder, target fuzz_<name>, seeded from fuzz/corpus/<name>/, which must exist. The
#   target kv_fuzz builds every fuzz target and only the libraries they need.
function(kv_add_fuzzer name)
  if(NOT KV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    message(FATAL_ERROR "fuzz target ${name}: its seed corpus fuzz/corpus/${name}/ is missing")
  endif()
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS} Threads::Threads)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES OUTPUT_NAME ${name}
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(NOT TARGET kv_fuzz)
    add_custom_target(kv_fuzz)
  endif()
  add_dependencies(kv_fuzz fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY KV_FUZZERS ${name})
  get_property(all GLOBAL PROPERTY KV_FUZZERS)
  list(SORT all)
  list(JOIN all "\n" text)
  # scripts/fuzz runs the targets listed here.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${text}\n")
endfunction()
