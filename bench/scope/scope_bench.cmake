# Scope benchmarks: built with the project, run by hand (they print "name value" lines).
add_executable(bench_scope_frame ${CMAKE_CURRENT_LIST_DIR}/ScopeFrameBench.cpp)
target_link_libraries(bench_scope_frame PRIVATE kv_scope)
