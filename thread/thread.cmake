# The Thread shared library: its one export is threadlib::CThread.
add_library(Thread SHARED ${CMAKE_CURRENT_LIST_DIR}/Thread.cpp ${CMAKE_CURRENT_LIST_DIR}/Thread.h)
target_include_directories(Thread PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(Thread PRIVATE THREADLIB_BUILD)
set_target_properties(Thread PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(Thread PRIVATE Qt6::Core Threads::Threads)
