# The INI helpers that settings, language texts and pages share.
add_library(kv_inihelpers STATIC ${CMAKE_CURRENT_LIST_DIR}/IniHelpers.cpp)
target_link_libraries(kv_inihelpers PUBLIC platform Qt6::Core)
