#pragma once
// Tessvane's drive-link interface: every drive access names the slave by its bus position
// (1 = first behind the PC). Results are non-zero on success. The slot order is fixed.
#include "platform/WinTypes.h"

#include <QString>

namespace kovalin {
class InterfaceOSCDataChang;
}

namespace tessvane {

using kovalin::InterfaceOSCDataChang;

class CInterfaceModbusRtu
{
public:
    virtual ~CInterfaceModbusRtu() = default;                                                          // 0
    virtual BOOL ReadParamTextByCode(BYTE slave, const QString& code, QString* text, int retries) = 0; // 1
    virtual BOOL ReadParamByCode(BYTE slave, const QString& code, double* value, int retries) = 0;     // 2
    virtual BOOL WriteParamByCode(BYTE slave, const QString& code, double value, int retries) = 0;     // 3
    virtual BOOL WriteReg32(BYTE slave, UINT reg, UINT value, BOOL lowWordFirst, int retries) = 0;     // 4
    virtual BOOL WriteReg16(BYTE slave, UINT reg, UINT value, int retries) = 0;                        // 5
    virtual BOOL ReadReg32(BYTE slave, UINT reg, UINT* value, BOOL lowWordFirst, int retries) = 0;     // 6
    virtual BOOL ReadReg16(BYTE slave, UINT reg, UINT* value, int retries) = 0;                        // 7
    virtual BOOL ReadScopeBlock(BYTE slave, WORD block, BYTE* out) = 0;                                // 8
    virtual BOOL ReadRegisters(BYTE slave, UINT startReg, UINT count, BYTE* out, int* outLen) = 0;     // 9
    virtual BOOL WriteRegisters(BYTE slave, UINT startReg, const WORD* words, int count) = 0;          // 10
    virtual BOOL ReadParamToRecord(BYTE slave, const QString& code, int retries) = 0;                  // 11
    virtual BOOL IsLinearMotor() = 0;                                                                  // 12
    virtual void StopContinuousUpload(BYTE slave) = 0;                                                 // 13
    virtual BOOL WriteRegisterBytes(BYTE slave, UINT startReg, int byteCount, const BYTE* bytes) = 0;  // 14
    virtual BOOL CheckPoleIdentify() = 0;                                                              // 15
    virtual BOOL IsLinkOpen() = 0;                                                                     // 16
    virtual void CloseLink() = 0;                                                                      // 17
    virtual void SetStreamConsumer(InterfaceOSCDataChang* consumer) = 0;                               // 18
    virtual void ClearStreamConsumer() = 0;                                                            // 19
    virtual BOOL IsContinuousUpload() = 0;                                                             // 20
    virtual int GetLastLinkError() = 0;                                                                // 21
    virtual BOOL Reconnect() = 0;                                                                      // 22

    // Slot 15 for the slave at `slave` rather than the one selected in the main frame: non-zero
    // when that drive needs pole identification first (the user was asked to open it).
    BOOL CheckPoleIdentify(BYTE slave);
};

} // namespace tessvane
