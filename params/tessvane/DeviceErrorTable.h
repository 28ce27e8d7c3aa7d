#pragma once
// Tessvane reads the fault dictionary both editions share.
#include "params/DeviceErrorTable.h"

namespace tessvane {
using params::CDeviceError;
using params::CDeviceErrorTable;
using params::CErrorItem;
} // namespace tessvane
