# Kovalin's texts: the compiled-in string table and the language-file look-ups (headless).
add_library(kv_langtext STATIC ${CMAKE_CURRENT_LIST_DIR}/LangText.cpp)
target_link_libraries(kv_langtext PUBLIC platform Qt6::Core)
qt_add_resources(kv_langtext kv_langtext_strings
  PREFIX /kovalin
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${CMAKE_CURRENT_LIST_DIR}/strings.tsv)
