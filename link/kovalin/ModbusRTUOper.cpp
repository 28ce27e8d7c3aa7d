#include "ModbusRTUOper.h"

#include "link/kovalin/ModbusRTU2.h"
#include "platform/Log.h"

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace kovalin {

namespace {

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(CModbusRTUOper::kAttemptPauseMs));
}

// Runs attempt() up to `retries` times, 10 ms apart, under the bus lock, while the calling
// thread's cancel scope allows.
template <typename F> BOOL WithRetries(CModbusRTUOper& oper, int retries, F attempt)
{
    platform::CSingleLock bus(oper.m_Lock);
    if (retries < 1)
        return FALSE;
    CModbusRTU2* master = oper.Master();
    if (!master)
        return FALSE;
    for (int i = 0; i < retries; ++i) {
        if (i > 0)
            Pause();
        if (platform::CCancelScope::IsCancelled())
            return FALSE; // the caller stops: no more attempts
        if (attempt(*master))
            return TRUE;
    }
    return FALSE;
}

std::mutex g_promptLock;
PoleIdentifyPrompt g_prompt;

} // namespace

CModbusRTU2* CModbusRTUOper::Master() const
{
    return m_pSettings ? m_pSettings->LinkMaster() : nullptr;
}

BYTE CModbusRTUOper::Slave() const
{
    return m_pSettings ? m_pSettings->LinkSlaveAddress() : BYTE{1};
}

BOOL CModbusRTUOper::WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries)
{
    return WithRetries(*this, retries, [&](CModbusRTU2& m) {
        BYTE frame[16];
        int n = CModbusRTU2::BuildWrite32Frame(frame, Slave(), static_cast<WORD>(reg), value, lowWordFirst);
        return m.Exchange(frame, n, CModbusRTU2::kReplyWaitMs, nullptr) != FALSE;
    });
}

BOOL CModbusRTUOper::WriteReg16(UINT reg, UINT value, int retries)
{
    return WithRetries(*this, retries, [&](CModbusRTU2& m) {
        return m.WriteSingleRegister(Slave(), static_cast<WORD>(reg), static_cast<WORD>(value)) != FALSE;
    });
}

BOOL CModbusRTUOper::ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries)
{
    return WithRetries(*this, retries, [&](CModbusRTU2& m) {
        DWORD v = 0;
        if (!m.ReadHoldingRegisterPair(static_cast<WORD>(reg), Slave(), &v, lowWordFirst))
            return false;
        if (value)
            *value = v;
        return true;
    });
}

BOOL CModbusRTUOper::ReadReg16(UINT reg, UINT* value, int retries)
{
    return WithRetries(*this, retries, [&](CModbusRTU2& m) {
        DWORD v = 0;
        if (!m.ReadHoldingRegister(static_cast<WORD>(reg), Slave(), &v))
            return false;
        if (value)
            *value = v;
        return true;
    });
}

BOOL CModbusRTUOper::ReadScopeBlock(WORD block, BYTE* out)
{
    return WithRetries(*this, kScopeAttempts, [&](CModbusRTU2& m) {
        BYTE req[8];
        int n = CModbusRTU2::BuildScopeBlockFrame(req, Slave(), block);
        std::vector<BYTE> r;
        m.m_nLastError = 0;
        m.Transact(req, n, CModbusRTU2::kReplyWaitMs, &r, true); // waits its 200 ms even when the send failed
        if (r.size() < 10) {
            m.m_nLastError = LINK_ERR_SCOPE_SHORT;
            return false;
        }
        if (r[1] == 0xFB) {
            m.m_nLastError = r[6] * 256 + r[7];
            return false;
        }
        if (r.size() < 137) { // too short to hold the block and its sum
            m.m_nLastError = LINK_ERR_SCOPE_SHORT;
            return false;
        }
        WORD sum = 0;
        for (int i = 0; i < 135; ++i)
            sum = static_cast<WORD>(sum + r[i]);
        if (sum != static_cast<WORD>(r[135] | (r[136] << 8))) {
            m.m_nLastError = LINK_ERR_SCOPE_SUM;
            return false;
        }
        if (r[2] != 0xAA || r[3] != 0x0F || r[4] != 0x55 || r[5] != 0xF0) {
            m.m_nLastError = LINK_ERR_SCOPE_SYNC;
            return false;
        }
        if (out)
            std::memcpy(out, r.data() + 7, 128);
        return true;
    });
}

BOOL CModbusRTUOper::IsLinearMotor()
{
    return m_pSettings ? m_pSettings->LinkLinearMotor() : FALSE;
}

BOOL CModbusRTUOper::CheckPoleIdentify()
{
    UINT v = 0;
    if (!ReadReg16(0x0100, &v, 10))
        return 0;
    const UINT digit = (v / 100) % 10;
    if (digit != 1 && digit != 3)
        return 0;
    PoleIdentifyPrompt prompt;
    {
        std::lock_guard lk(g_promptLock);
        prompt = g_prompt;
    }
    return prompt ? prompt() : 0;
}

PoleIdentifyPrompt SetPoleIdentifyPrompt(PoleIdentifyPrompt prompt)
{
    std::lock_guard lk(g_promptLock);
    std::swap(g_prompt, prompt);
    return prompt;
}

// --- blocks ----------------------------------------------------------------------------------

BOOL ReadRegisters(CModbusRTUOper* oper, UINT start, UINT count, BYTE* out, int* outLength)
{
    if (!oper || count < 1 || count > 127)
        return FALSE;
    return WithRetries(*oper, 10, [&](CModbusRTU2& m) {
        BYTE req[8];
        int n = CModbusRTU2::BuildReadFrame(req, oper->Slave(), static_cast<WORD>(start),
                                            static_cast<WORD>(count));
        std::vector<BYTE> r;
        if (!m.Exchange(req, n, CModbusRTU2::kReplyWaitMs, &r))
            return false;
        const int dataLen = static_cast<int>(r.size()) - 5;
        if (dataLen < 0)
            return false;
        if (out)
            std::memcpy(out, r.data() + 3, static_cast<size_t>(dataLen));
        if (outLength)
            *outLength = dataLen;
        return true;
    });
}

BOOL WriteRegisters(CModbusRTUOper* oper, UINT start, int count, const WORD* words)
{
    BYTE frame[CModbusRTUOper::kBlockFrameBuffer];
    if (!oper)
        return FALSE;
    // The slave address goes in per attempt; build once to refuse what does not fit.
    if (CModbusRTU2::BuildWriteWordsFrame(frame, sizeof frame, oper->Slave(), static_cast<WORD>(start), count,
                                          words) == 0)
        return FALSE;
    return WithRetries(*oper, 10, [&](CModbusRTU2& m) {
        int n = CModbusRTU2::BuildWriteWordsFrame(frame, sizeof frame, oper->Slave(),
                                                  static_cast<WORD>(start), count, words);
        return m.Exchange(frame, n, CModbusRTUOper::kBlockWriteWaitMs, nullptr) != FALSE;
    });
}

BOOL WriteRegisterBytes(CModbusRTUOper* oper, UINT start, int byteCount, const BYTE* bytes)
{
    BYTE frame[CModbusRTUOper::kBlockFrameBuffer];
    if (!oper)
        return FALSE;
    if (CModbusRTU2::BuildWriteBytesFrame(frame, sizeof frame, oper->Slave(), static_cast<WORD>(start),
                                          byteCount, bytes) == 0)
        return FALSE;
    return WithRetries(*oper, 10, [&](CModbusRTU2& m) {
        int n = CModbusRTU2::BuildWriteBytesFrame(frame, sizeof frame, oper->Slave(),
                                                  static_cast<WORD>(start), byteCount, bytes);
        return m.Exchange(frame, n, CModbusRTUOper::kBlockWriteWaitMs, nullptr) != FALSE;
    });
}

BOOL CModbusRTUOper::ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength)
{
    return kovalin::ReadRegisters(this, start, count, out, outLength);
}

BOOL CModbusRTUOper::WriteRegisters(UINT start, int count, const WORD* words)
{
    return kovalin::WriteRegisters(this, start, count, words);
}

BOOL CModbusRTUOper::WriteRegisterBytes(UINT start, int byteCount, const BYTE* bytes)
{
    return kovalin::WriteRegisterBytes(this, start, byteCount, bytes);
}

BOOL IsLinkOpen(CModbusRTUOper* oper)
{
    if (!oper)
        return FALSE;
    platform::CSingleLock bus(oper->m_Lock);
    CModbusRTU2* m = oper->Master();
    return m && m->IsPortOpen() ? TRUE : FALSE;
}

BOOL CloseLink(CModbusRTUOper* oper)
{
    if (!oper)
        return FALSE;
    platform::CSingleLock bus(oper->m_Lock);
    CModbusRTU2* m = oper->Master();
    return m ? m->ClosePort() : FALSE;
}

} // namespace kovalin
