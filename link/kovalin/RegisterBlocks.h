#pragma once
// Several registers in one request (Modbus functions 03 and 16), for the drive's tables and
// records. A drive link that can move blocks implements this beside CInterfaceModbusRtu (the serial
// link and the test fake do); callers find it with RegisterBlocksOf.
#include "platform/WinTypes.h"

namespace kovalin {

class CInterfaceModbusRtu;

class CRegisterBlocks
{
public:
    virtual ~CRegisterBlocks() = default;
    // `count` registers (1 to 127) from `start`: `out` gets the reply's data bytes as sent, high
    // byte first per register, and *outLength their number.
    virtual BOOL ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength) = 0;
    // Each word is sent low byte first: the drive's tables hold their words in that order.
    virtual BOOL WriteRegisters(UINT start, int count, const WORD* words) = 0;
    // The bytes as they are, two per register.
    virtual BOOL WriteRegisterBytes(UINT start, int byteCount, const BYTE* bytes) = 0;
};

// The block access of a drive link; null when it has none.
CRegisterBlocks* RegisterBlocksOf(CInterfaceModbusRtu* link);

} // namespace kovalin
