#pragma once
// Kovalin reads the fault dictionary both editions share.
#include "params/DeviceErrorTable.h"

namespace kovalin {
using params::CDeviceError;
using params::CDeviceErrorTable;
using params::CErrorItem;
} // namespace kovalin
