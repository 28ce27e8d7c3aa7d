#pragma once
// The one implementation of the drive-link interface: each request runs with retries over the
// Modbus RTU master its settings name (CLinkSettings) under the bus lock. Callers that need several
// requests in a row take m_Lock themselves; it is recursive, so the slots work inside it.
// Lock order: bus lock, then the master's port lock.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/LinkSettings.h"
#include "link/kovalin/RegisterBlocks.h"
#include "platform/Sync.h"

#include <QString>

#include <functional>

namespace kovalin {

class CModbusRTU2;

class CModbusRTUOper : public CInterfaceModbusRtu, public CRegisterBlocks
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
    // CRegisterBlocks: the free functions below.
    BOOL ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength) override;
    BOOL WriteRegisters(UINT start, int count, const WORD* words) override;
    BOOL WriteRegisterBytes(UINT start, int byteCount, const BYTE* bytes) override;

    // Set once, before any request, by the owner of the settings.
    void SetSettings(const CLinkSettings* settings) { m_pSettings = settings; }
    const CLinkSettings* Settings() const { return m_pSettings; }
    // The master of the settings (null when none).
    CModbusRTU2* Master() const;
    // The slave address of the settings (1 without settings).
    BYTE Slave() const;

    platform::CCriticalSection m_Lock; // the bus lock

private:
    const CLinkSettings* m_pSettings = nullptr;
};

// What CheckPoleIdentify asks when the drive's identity says pole identification may be due (the
// settings object installs its PromptPoleIdentify; with none the answer is 0). Returns the previous
// prompt.
using PoleIdentifyPrompt = std::function<int()>;
PoleIdentifyPrompt SetPoleIdentifyPrompt(PoleIdentifyPrompt prompt);

// Block access, 10 attempts each. ReadRegisters copies the reply's data bytes as sent (high byte
// first per register), *outLength of them; at most 127 registers. WriteRegisters sends each word
// low byte first; frames over 1024 bytes are refused.
BOOL ReadRegisters(CModbusRTUOper* oper, UINT start, UINT count, BYTE* out, int* outLength);
BOOL WriteRegisters(CModbusRTUOper* oper, UINT start, int count, const WORD* words);
BOOL WriteRegisterBytes(CModbusRTUOper* oper, UINT start, int byteCount, const BYTE* bytes);
BOOL IsLinkOpen(CModbusRTUOper* oper);
BOOL CloseLink(CModbusRTUOper* oper);

} // namespace kovalin
