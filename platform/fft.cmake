# The FFT core is the hot loop of the spectrum and frequency-response analysis: let the compiler
# vectorise its passes whatever the build type.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FftCore.cpp PROPERTIES COMPILE_OPTIONS -O3)
