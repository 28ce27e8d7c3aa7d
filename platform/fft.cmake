# The FFT core is the hot loop of the spectrum and frequency-response analysis: let the compiler
# vectorise its passes whatever the build type.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FftCore.cpp PROPERTIES COMPILE_OPTIONS -O3)

# OFF builds the core for the baseline processor alone, without the x86-64-v3 (AVX2, FMA) clone
# the loader would otherwise pick where the processor has it.
option(KV_FFT_CLONES "Build the FFT core for x86-64-v3 beside the baseline" ON)
if(NOT KV_FFT_CLONES)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/FftCore.cpp APPEND PROPERTY COMPILE_DEFINITIONS KV_FFT_NO_CLONES)
endif()
