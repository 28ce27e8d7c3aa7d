# Fenwright's headless core: container, catalogue, serial port, boot protocol, YModem, download.
set(fw_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(fw_core STATIC
  ${fw_dir}/MemoryFile.cpp ${fw_dir}/SeriesPort.cpp ${fw_dir}/BootData.cpp ${fw_dir}/Catalogue.cpp
  ${fw_dir}/ModbusRTU.cpp ${fw_dir}/YModemProtocol.cpp ${fw_dir}/DownloadHost.cpp)
target_include_directories(fw_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fw_core PUBLIC platform kv_templatelist Thread PkgConfig::PUGIXML Qt6::Core)

# The download dialog and the application object (widgets).
add_library(fw_ui STATIC ${fw_dir}/FenwrightDlg.cpp ${fw_dir}/FenwrightDlg.h ${fw_dir}/FenwrightApp.cpp
  ${fw_dir}/InstanceBeacon.cpp ${fw_dir}/InstanceBeacon.h)
target_link_libraries(fw_ui PUBLIC fw_core kv_controls platform_ui Qt6::Widgets Qt6::Network)
