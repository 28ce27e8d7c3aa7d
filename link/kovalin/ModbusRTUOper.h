#pragma once
// The one implementation of the drive-link interface: each request runs with retries over the
// Modbus RTU master (CSysParam::m_pModbus) under the bus lock. Callers that need several
// requests in a row take m_Lock themselves; it is recursive, so the slots work inside it.
// Lock order: bus lock, then the master's port lock.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/Sync.h"

#include <QString>

#include <functional>

namespace kovalin {

class CDBPARAMETER;
class CModbusRTU2;

class CModbusRTUOper : public CInterfaceModbusRtu
{
public:
    static constexpr DWORD kAttemptPauseMs = 10;
    static constexpr int kScopeAttempts = 10;
    static constexpr DWORD kBlockWriteWaitMs = 600;
    static constexpr int kBlockFrameBuffer = 1024;

    BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries) override;
    BOOL WriteReg16(UINT reg, UINT value, int retries) override;
    BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries) override;
    BOOL ReadReg16(UINT reg, UINT* value, int retries) override;
    BOOL ReadScopeBlock(WORD block, BYTE* out) override;
    BOOL IsLinearMotor() override;
    BOOL CheckPoleIdentify() override;

    // The master of the settings object (null when none was created).
    static CModbusRTU2* Master();

    platform::CCriticalSection m_Lock; // the bus lock
};

// What CheckPoleIdentify asks when the drive's identity says pole identification may be due;
// by default the settings object's PromptPoleIdentify. Returns the previous prompt.
using PoleIdentifyPrompt = std::function<int()>;
PoleIdentifyPrompt SetPoleIdentifyPrompt(PoleIdentifyPrompt prompt);

// By-code access through the parameter map of the settings object. Unknown codes: FALSE, no
// drive access.
BOOL ReadParamByCode(const QString& code, CInterfaceModbusRtu* link, double* value, int retries);
BOOL ReadParamTextByCode(const QString& code, CInterfaceModbusRtu* link, QString* text, int retries);
BOOL WriteParamByCode(const QString& code, CInterfaceModbusRtu* link, double value);
// Reads straight on the master into the record's value text ("--" on failure). Pass a copy, not
// a record held through a CParamMap::Ref: the read takes the bus lock, and workers look records
// up while they hold the bus lock, so holding the map's lock across the read can deadlock.
BOOL ReadParamToRecord(CDBPARAMETER* record, CModbusRTUOper* oper, int retries);

// Block access, 10 attempts each. ReadRegisters copies the reply's data bytes as sent (high byte
// first per register), *outLength of them; at most 127 registers. WriteRegisters sends each word
// low byte first; frames over 1024 bytes are refused.
BOOL ReadRegisters(CModbusRTUOper* oper, UINT start, UINT count, BYTE* out, int* outLength);
BOOL WriteRegisters(CModbusRTUOper* oper, UINT start, int count, const WORD* words);
BOOL WriteRegisterBytes(CModbusRTUOper* oper, UINT start, int byteCount, const BYTE* bytes);
BOOL IsLinkOpen(CModbusRTUOper* oper);
BOOL CloseLink(CModbusRTUOper* oper);

} // namespace kovalin
