# Device catalogue and DI/DO definitions; Kovalin reads the fault dictionary through it.
add_library(kv_catalog STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XmlFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IOConfigParam.cpp)
target_include_directories(kv_catalog PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv_catalog PUBLIC kv_faultdictionary platform kv_templatelist Qt6::Core PkgConfig::PUGIXML)
