#pragma once
// Kovalin's serial Modbus RTU master: builds request frames with CRC-16/MODBUS, sends them through
// the communication agent, waits for the reply the receive worker hands back, and checks it.
// Stream frames (function 0x7B) go to a registered consumer while the continuous upload runs.
// Exchanges take no lock of their own: callers hold the bus lock (CModbusRTUOper::m_Lock).
#include "link/kovalin/CommunicationAgent.h"
#include "link/kovalin/EventDispatch.h"
#include "link/kovalin/LinkSettings.h"
#include "link/kovalin/ReplyMatcher.h"
#include "platform/Sync.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace kovalin {

// Implemented by the scope view: receives one whole 137-byte stream frame (slave address first)
// on the receive worker while the master's stream lock is held. Copy and return; never wait for
// another link request here.
class InterfaceOSCDataChang
{
public:
    virtual ~InterfaceOSCDataChang() = default;
    virtual void OnOSCDataChange(const BYTE* data, int length) = 0;
};

// An empty base kept by the settings object; nothing uses it.
class CModbusRTU
{
public:
    virtual ~CModbusRTU() = default;
};

// Link error numbers kept in m_nLastError besides Modbus exception codes.
constexpr int LINK_ERR_SCOPE_SHORT = 4096;
constexpr int LINK_ERR_CRC = 4098;
constexpr int LINK_ERR_SCOPE_SUM = 4099;
constexpr int LINK_ERR_SCOPE_SYNC = 4100;

constexpr WORD REG_CONTINUOUS_UPLOAD = 0x3114; // 1 starts the drive's stream, 2 stops it

class CModbusRTU2 : public CFrameSink
{
public:
    static constexpr DWORD kReplyWaitMs = 200;

    CModbusRTU2();
    ~CModbusRTU2() override;
    CModbusRTU2(const CModbusRTU2&) = delete;
    CModbusRTU2& operator=(const CModbusRTU2&) = delete;

    // Opens the serial device (a path such as /dev/ttyUSB0) with 8 data bits.
    BOOL OpenPort(const QString& device, DWORD baud, int parity, int stopBits);
    // Closes the port through the agent, under the port lock.
    BOOL ClosePort();
    // TRUE when the agent has a port whose device is open.
    BOOL IsPortOpen() const;
    // Under the port lock, when the port is open: writes 2 to 0x3114 until one of 5 attempts
    // succeeds. Callers hold the bus lock. The no-argument form uses the settings' slave address.
    BOOL StopContinuousUpload(BYTE slave);
    BOOL StopContinuousUpload();
    // Set once, before any request, by the owner of the settings.
    void SetSettings(const CLinkSettings* settings) { m_pSettings = settings; }

    // CRC-16/MODBUS (reflected 0xA001, initial 0xFFFF); goes on the wire low byte first.
    static WORD Crc16(const BYTE* data, int length);

    // One attempt each, 200 ms reply wait.
    BOOL ReadHoldingRegister(WORD address, BYTE slave, DWORD* value);
    BOOL ReadHoldingRegisterPair(WORD address, BYTE slave, DWORD* value, BOOL lowWordFirst);
    BOOL WriteSingleRegister(BYTE slave, WORD address, WORD value);
    // The label bytes (reply data from byte 3) go to out, at most outCapacity of them;
    // *length is the number copied.
    BOOL ReadDeviceLabel(int* length, BYTE slave, BYTE* out, int outCapacity = 255);

    // Frame builders: fill buf, return the frame length (0 when it does not fit bufSize).
    static int BuildReadFrame(BYTE* buf, BYTE slave, WORD address, WORD count);
    static int BuildWriteSingleFrame(BYTE* buf, BYTE slave, WORD address, WORD value);
    // Value bytes most significant first, or low word first (15-8, 7-0, 31-24, 23-16) with the flag.
    static int BuildWrite32Frame(BYTE* buf, BYTE slave, WORD address, DWORD value, BOOL lowWordFirst);
    // Each word low byte first on the wire; at most 127 words.
    static int BuildWriteWordsFrame(BYTE* buf, int bufSize, BYTE slave, WORD address, int count,
                                    const WORD* words);
    // The bytes as given; register count = byteCount / 2; at most 255 bytes.
    static int BuildWriteBytesFrame(BYTE* buf, int bufSize, BYTE slave, WORD address, int byteCount,
                                    const BYTE* bytes);
    static int BuildLabelFrame(BYTE* buf, BYTE slave);
    static int BuildScopeBlockFrame(BYTE* buf, BYTE slave, WORD block);

    enum class Outcome
    {
        Reply,
        NoReply,
        Garbled, // no reply, but a frame shaped as one came with bad check bytes
        SendFailed
    };
    // One exchange without reply checks: sends the frame and waits up to waitMs for the reply,
    // which goes to *reply. waitAfterFailedSend waits the full time even when the send failed.
    // While an earlier transmission whose reply could be taken for this one's is still owed (and
    // this is not a retry of it), the frame waits for that reply or the end of its window first.
    Outcome Transact(const BYTE* request, int length, DWORD waitMs, std::vector<BYTE>* reply,
                     bool waitAfterFailedSend = false);
    // One exchange with the CRC and exception checks; sets m_nLastError (0 on silence or a
    // failed send, 4098 on a CRC mismatch, a garbled reply or an empty one, else the exception code).
    BOOL Exchange(const BYTE* request, int length, DWORD waitMs, std::vector<BYTE>* reply);

    // Transact's two halves around the send and the wait: the reply slot opens for the request
    // and closes saying whether its reply came. Public so the receive path can be driven from
    // bytes with a request outstanding, without a port.
    void OpenReplySlot(const BYTE* request, int length);
    bool CloseReplySlot(bool sent, std::vector<BYTE>* reply, bool* garbled = nullptr);

    // Frame sink (receive worker).
    void OnResponseFrame(const BYTE* frame, int length) override;
    void OnStreamFrame(const BYTE* frame, int length) override;
    void OnGarbledFrame(const BYTE* frame, int length) override;

    // Under the stream lock. After ClearStreamConsumer returns the consumer is not called again.
    void SetStreamConsumer(InterfaceOSCDataChang* consumer);
    void ClearStreamConsumer();
    BOOL IsContinuousUpload() const { return m_bContinuous.load(); }

    CCommunicationAgent* GetAgent() const { return m_pAgent.get(); }
    CEventDispatch* GetDispatch() const { return m_pDispatch.get(); }

    std::atomic<int> m_nLastError{0};
    std::atomic<BOOL> m_bContinuous{FALSE};
    InterfaceOSCDataChang* m_pStreamConsumer = nullptr; // guarded by m_RequestLock
    platform::CCriticalSection m_RequestLock;           // the stream lock
    platform::CCriticalSection m_PortLock;

private:
    // Waits until the request may go out (CReplyMatcher::HeldUntil); false when the calling
    // thread's cancel scope ends the wait.
    bool WaitUntilSendable(const BYTE* request, int length);

    const CLinkSettings* m_pSettings = nullptr;

    std::unique_ptr<CEventDispatch> m_pDispatch;
    std::unique_ptr<CCommunicationAgent> m_pAgent;

    // The reply slot of the one outstanding request and the requests still owed a reply. The
    // reply event is set under this lock, together with the slot, and the slot (not the wake-up)
    // decides.
    mutable std::mutex m_ReplyLock;
    std::condition_variable m_OwedChanged; // a frame was offered: owed transmissions may be answered
    CReplyMatcher m_matcher;               // guarded by m_ReplyLock
};

} // namespace kovalin
