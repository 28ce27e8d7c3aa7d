# The shared keyed container (header only).
add_library(kv_templatelist INTERFACE)
target_include_directories(kv_templatelist INTERFACE ${CMAKE_SOURCE_DIR})
