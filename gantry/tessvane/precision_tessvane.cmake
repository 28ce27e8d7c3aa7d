# Tessvane's precision measurement and compensation: Kovalin's pages over one EtherCAT slave, with
# what Tessvane does differently, and the management window that holds them.
add_library(tv_precision STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionCompensate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionCompensate.h
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrecisionMeasure.h)
target_include_directories(tv_precision PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_precision PUBLIC kv_precision tv_motion)
