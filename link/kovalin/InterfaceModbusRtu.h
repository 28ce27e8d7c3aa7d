#pragma once
// The drive-link interface every drive access goes through, Kovalin's and the frequency-response
// libraries'. The slot order is fixed: the libraries call the slots through the table.
#include "platform/WinTypes.h"

namespace kovalin {

class CInterfaceModbusRtu
{
public:
    virtual ~CInterfaceModbusRtu() = default;                                          // 0
    virtual BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries) = 0; // 1
    virtual BOOL WriteReg16(UINT reg, UINT value, int retries) = 0;                    // 2
    virtual BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries) = 0; // 3
    virtual BOOL ReadReg16(UINT reg, UINT* value, int retries) = 0;                    // 4
    // out receives the 128 data bytes of the block.
    virtual BOOL ReadScopeBlock(WORD block, BYTE* out) = 0; // 5
    virtual BOOL IsLinearMotor() = 0;                       // 6
    // Non-zero: the drive needs pole identification first; the caller must not start its test.
    virtual BOOL CheckPoleIdentify() = 0; // 7
};

} // namespace kovalin
