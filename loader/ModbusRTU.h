#pragma once
// The drive's boot protocol: a Modbus-RTU-like request/reply exchange with vendor functions 0x45
// (read), 0x46 (jump to the boot loader) and 0x56 (baud rate, request format).
#include "loader/Port.h"
#include "platform/Sync.h"
#include "platform/WinTypes.h"

#include <functional>
#include <vector>

namespace fenwright {

class CModbusRTU
{
public:
    static constexpr DWORD kErrorShortReply = 0x1000;
    static constexpr DWORD kErrorWriteFailed = 0x1001;
    static constexpr int kReplyWindowMs = 200;

    CModbusRTU() = default;
    virtual ~CModbusRTU() = default;
    CModbusRTU(const CModbusRTU&) = delete;
    CModbusRTU& operator=(const CModbusRTU&) = delete;

    // The 32 label bytes and their count (32). A failed write ends at once.
    BOOL ReadLabel(BYTE station, IPort* port, WORD attempts, BYTE label[32], int* count);
    BOOL ReadStatus(BYTE station, IPort* port, WORD attempts, WORD* value);
    BOOL RequestJump(BYTE station, IPort* port, WORD attempts, WORD* value);
    BOOL SetBaudRate(BYTE station, IPort* port, WORD code, WORD attempts);
    BOOL SetRequestFormat(BYTE station, IPort* port, BYTE high, BYTE low, WORD attempts);

    DWORD GetLastError() const { return m_lastError; }
    // Asked between the attempts of an exchange: true ends the exchange (FALSE) at once.
    void SetCancel(std::function<bool()> cancel) { m_cancel = std::move(cancel); }

    // Station, body and CRC (low byte first).
    static std::vector<BYTE> BuildRequest(BYTE station, std::initializer_list<BYTE> body);

protected:
    platform::CCriticalSection m_lock;
    platform::CEvent m_waitEvent{true, false}; // nothing signals it; waits on it are plain pauses
    DWORD m_lastError = 0;
    std::function<bool()> m_cancel;

private:
    BOOL Exchange(IPort* port, const std::vector<BYTE>& request, int replyLength, WORD attempts,
                  bool endOnWriteFailure, const std::function<bool(const BYTE*)>& check, BYTE* reply);
};

} // namespace fenwright
