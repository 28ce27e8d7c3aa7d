# Fuzz targets
# ------------
# One libFuzzer target per reader of outside input (file format, frame parser). They are built only
# in the clang fuzz build (KV_FUZZ=ON, which scripts/fuzz configures in build-fuzz/), never in the
# gcc builds. To add one:
#   - fuzz/<Name>Fuzz.cpp defining LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize for one-time
#     set-up); feed the bytes to the reader's entry point on bytes in memory (a reader that takes a
#     path gets one, its file function a thin wrapper over it: a scratch file per input runs a
#     target at a few hundred inputs a second) and assert with KV_FUZZ_CHECK what must hold for any
#     input: no crash is not enough where a round trip or an invariant can be checked. Reuse large
#     buffers across inputs rather than allocating them per input.
#   - fuzz/<name>.cmake with  kv_add_fuzzer(<name> SOURCES ${CMAKE_CURRENT_LIST_DIR}/<Name>Fuzz.cpp
#     LIBS <the area library>); link the smallest library that holds the reader.
#   - fuzz/corpus/<name>/ with a few small valid inputs (and a broken one or two): a shipped sample
#     file, a test fixture, or a record a packing helper writes. Keep each seed small (under ~4 KB).
#   - Run it: scripts/fuzz 60 <name>. scripts/test runs every target for a few seconds.
# A crash leaves its input in build-fuzz/artifacts/; fix the reader, then add the input to the
# target's corpus (or to the reader's unit test) so it stays fixed.

add_library(kv_fuzzsupport INTERFACE)
target_include_directories(kv_fuzzsupport INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_fuzzsupport INTERFACE Qt6::Core)
