#pragma once
// Names shared by the catalogue, the container reader and the download dialog.
#include <QString>

namespace fenwright::names {

inline const QString kConfigFile = QStringLiteral("config.dat");
inline const QString kContainerTag = QStringLiteral("AAAAAAAAAA");

// Chip types 0 to 4, in this order.
inline const QString kChipNames[5] = {QStringLiteral("主MCU"), QStringLiteral("辅MCU"),
                                      QStringLiteral("FPGA"), QStringLiteral("200P"), QStringLiteral("xml")};

inline constexpr const char* kVersion = "Version";
inline constexpr const char* kValue = "Value";
inline constexpr const char* kMCUs = "MCUs";
inline constexpr const char* kMCU = "MCU";
inline constexpr const char* kFPGAs = "FPGAs";
inline constexpr const char* kFPGA = "FPGA";
inline constexpr const char* kCompany = "Company";
inline constexpr const char* kProductline = "Productline";
inline constexpr const char* kProductSeries = "ProductSeries";
inline constexpr const char* kDevice = "Device";
inline constexpr const char* kBoot = "Boot";
inline constexpr const char* kId = "Id";
inline constexpr const char* kName = "Name";
inline constexpr const char* kMCUId = "MCUId";
inline constexpr const char* kFPGAId = "FPGAId";

} // namespace fenwright::names
