# Tessvane's keyed texts over the shared language-file look-ups (headless).
add_library(tv_langtext STATIC ${CMAKE_CURRENT_LIST_DIR}/LangText.cpp)
target_include_directories(tv_langtext PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_langtext PUBLIC platform Qt6::Core)
