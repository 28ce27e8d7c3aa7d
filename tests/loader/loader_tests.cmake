set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(loader_tests
  SOURCES ${d}/ContainerTest.cpp ${d}/CatalogueTest.cpp ${d}/SeriesPortTest.cpp ${d}/ProtocolTest.cpp ${d}/YModemTest.cpp ${d}/BurnTest.cpp ${d}/LrzszTest.cpp
  LIBS fw_core fw_bootsim testsupport)
kv_add_gtest(fw_dialog_tests SOURCES ${d}/DialogTest.cpp LIBS fw_ui fw_bootsim testsupport)
