#pragma once
// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
#include "platform/WinTypes.h"

#include <cstddef>

namespace fenwright {

inline WORD Crc16Modbus(const BYTE* data, std::size_t len)
{
    WORD crc = 0xFFFF;
    for (std::size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    }
    return crc;
}

} // namespace fenwright
