#include "ModbusRTU2.h"

#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace kovalin {

namespace {

// CRC-16/MODBUS table for the reflected polynomial 0xA001.
struct CrcTable
{
    WORD v[256];
    constexpr CrcTable() : v()
    {
        for (int i = 0; i < 256; ++i) {
            WORD c = static_cast<WORD>(i);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? static_cast<WORD>((c >> 1) ^ 0xA001) : static_cast<WORD>(c >> 1);
            v[i] = c;
        }
    }
};
constexpr CrcTable kCrc;

int AppendCrc(BYTE* buf, int length)
{
    WORD crc = CModbusRTU2::Crc16(buf, length);
    buf[length] = static_cast<BYTE>(crc & 0xFF);
    buf[length + 1] = static_cast<BYTE>(crc >> 8);
    return length + 2;
}

void PutBE16(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v >> 8);
    p[1] = static_cast<BYTE>(v & 0xFF);
}

// The six bytes every request here starts with: slave, function, then the register address and one
// more word (the count or the value), both big-endian.
void PutRequestHead(BYTE* buf, BYTE slave, BYTE function, WORD address, WORD word)
{
    buf[0] = slave;
    buf[1] = function;
    PutBE16(buf + 2, address);
    PutBE16(buf + 4, word);
}

} // namespace

CModbusRTU2::CModbusRTU2()
    : m_pDispatch(std::make_unique<CEventDispatch>(this)),
      m_pAgent(std::make_unique<CCommunicationAgent>(this))
{
}

CModbusRTU2::~CModbusRTU2()
{
    // The agent first: its receive worker calls back into this object and the dispatcher.
    m_pAgent.reset();
    m_pDispatch.reset();
}

WORD CModbusRTU2::Crc16(const BYTE* data, int length)
{
    WORD crc = 0xFFFF;
    for (int i = 0; i < length; ++i)
        crc = static_cast<WORD>((crc >> 8) ^ kCrc.v[(crc ^ data[i]) & 0xFF]);
    return crc;
}

BOOL CModbusRTU2::OpenPort(const QString& device, DWORD baud, int parity, int stopBits)
{
    CSerialCommParam settings;
    settings.m_strPort = device;
    settings.m_dwBaudrate = baud;
    settings.m_dwParity = static_cast<DWORD>(parity);
    settings.m_dwStopBits = static_cast<DWORD>(stopBits);
    settings.m_dwDataBits = 8;
    platform::CSingleLock lock(m_PortLock);
    return m_pAgent->Open(settings);
}

BOOL CModbusRTU2::ClosePort()
{
    platform::CSingleLock lock(m_PortLock);
    return m_pAgent->Close();
}

BOOL CModbusRTU2::IsPortOpen() const
{
    return m_pAgent->HasOpenPort();
}

BOOL CModbusRTU2::StopContinuousUpload(BYTE slave)
{
    platform::CSingleLock lock(m_PortLock);
    if (!m_pAgent->HasOpenPort())
        return FALSE;
    for (int i = 0; i < 5 && !platform::CCancelScope::IsCancelled(); ++i)
        if (WriteSingleRegister(slave, REG_CONTINUOUS_UPLOAD, 2))
            return TRUE;
    return FALSE;
}

BOOL CModbusRTU2::StopContinuousUpload()
{
    return StopContinuousUpload(m_pSettings ? m_pSettings->LinkSlaveAddress() : BYTE{1});
}

// --- frames ----------------------------------------------------------------------------------

int CModbusRTU2::BuildReadFrame(BYTE* buf, BYTE slave, WORD address, WORD count)
{
    PutRequestHead(buf, slave, 0x03, address, count);
    return AppendCrc(buf, 6);
}

int CModbusRTU2::BuildWriteSingleFrame(BYTE* buf, BYTE slave, WORD address, WORD value)
{
    PutRequestHead(buf, slave, 0x06, address, value);
    return AppendCrc(buf, 6);
}

int CModbusRTU2::BuildWrite32Frame(BYTE* buf, BYTE slave, WORD address, DWORD value, BOOL lowWordFirst)
{
    PutRequestHead(buf, slave, 0x10, address, 2);
    buf[6] = 4;
    const WORD hi = static_cast<WORD>(value >> 16), lo = static_cast<WORD>(value & 0xFFFF);
    PutBE16(buf + 7, lowWordFirst ? lo : hi);
    PutBE16(buf + 9, lowWordFirst ? hi : lo);
    return AppendCrc(buf, 11);
}

int CModbusRTU2::BuildWriteWordsFrame(BYTE* buf, int bufSize, BYTE slave, WORD address, int count,
                                      const WORD* words)
{
    if (!buf || !words || count < 1 || count > 127 || 2 * count + 9 > bufSize)
        return 0;
    PutRequestHead(buf, slave, 0x10, address, static_cast<WORD>(count));
    buf[6] = static_cast<BYTE>(2 * count);
    for (int i = 0; i < count; ++i) {
        buf[7 + 2 * i] = static_cast<BYTE>(words[i] & 0xFF); // low byte first, as the drive expects here
        buf[8 + 2 * i] = static_cast<BYTE>(words[i] >> 8);
    }
    return AppendCrc(buf, 7 + 2 * count);
}

int CModbusRTU2::BuildWriteBytesFrame(BYTE* buf, int bufSize, BYTE slave, WORD address, int byteCount,
                                      const BYTE* bytes)
{
    if (!buf || !bytes || byteCount < 1 || byteCount > 255 || byteCount + 9 > bufSize)
        return 0;
    PutRequestHead(buf, slave, 0x10, address, static_cast<WORD>(byteCount / 2));
    buf[6] = static_cast<BYTE>(byteCount);
    std::memcpy(buf + 7, bytes, static_cast<size_t>(byteCount));
    return AppendCrc(buf, 7 + byteCount);
}

int CModbusRTU2::BuildLabelFrame(BYTE* buf, BYTE slave)
{
    const BYTE body[] = {slave, 0x45, 0x00, 0x10, 0x00, 0x10};
    std::memcpy(buf, body, sizeof body);
    return AppendCrc(buf, 6);
}

int CModbusRTU2::BuildScopeBlockFrame(BYTE* buf, BYTE slave, WORD block)
{
    const BYTE body[] = {slave, 0x7B, 0xAD, static_cast<BYTE>(block & 0xFF), static_cast<BYTE>(block >> 8),
                         0x40};
    std::memcpy(buf, body, sizeof body);
    return AppendCrc(buf, 6);
}

// --- exchange --------------------------------------------------------------------------------

void CModbusRTU2::OpenReplySlot(const BYTE* request, int length)
{
    // A set left over from the previous request (its reply came as its wait ran out) is cleared
    // while the slot is closed: nothing can set it again until the slot opens.
    std::lock_guard lk(m_ReplyLock);
    m_pDispatch->Reset(CEventDispatch::kReplyEvent);
    m_matcher.Open(request, length, CReplyMatcher::Clock::now());
}

bool CModbusRTU2::CloseReplySlot(bool sent, std::vector<BYTE>* reply, bool* garbled)
{
    std::lock_guard lk(m_ReplyLock);
    return m_matcher.Close(sent, reply, CReplyMatcher::Clock::now(), garbled);
}

bool CModbusRTU2::WaitUntilSendable(const BYTE* request, int length)
{
    const std::vector<BYTE> r(request, request + length);
    std::unique_lock lk(m_ReplyLock);
    for (;;) {
        const auto now = CReplyMatcher::Clock::now();
        const auto until = m_matcher.HeldUntil(r, now);
        if (!until)
            return true;
        if (platform::CCancelScope::IsCancelled())
            return false;
        // Woken by every frame offered; the cancel scope is looked at now and then.
        m_OwedChanged.wait_until(lk, std::min(*until, now + std::chrono::milliseconds(20)));
    }
}

CModbusRTU2::Outcome CModbusRTU2::Transact(const BYTE* request, int length, DWORD waitMs,
                                           std::vector<BYTE>* reply, bool waitAfterFailedSend)
{
    if (reply)
        reply->clear();
    if (!request || length < 2)
        return Outcome::SendFailed;
    if (!WaitUntilSendable(request, length))
        return Outcome::SendFailed;
    OpenReplySlot(request, length);
    DWORD written = 0;
    const bool sent = m_pAgent->Write(request, static_cast<DWORD>(length), &written) == 0;
    if (!sent && !waitAfterFailedSend) {
        CloseReplySlot(false, nullptr);
        return Outcome::SendFailed;
    }
    m_pDispatch->WaitAny(waitMs);
    // Whatever woke the wait, the slot closes under the lock and says whether a reply came.
    bool garbled = false;
    const bool replied = CloseReplySlot(sent, reply, &garbled);
    if (!replied)
        return !sent ? Outcome::SendFailed : garbled ? Outcome::Garbled : Outcome::NoReply;
    return Outcome::Reply;
}

BOOL CModbusRTU2::Exchange(const BYTE* request, int length, DWORD waitMs, std::vector<BYTE>* reply)
{
    m_nLastError = 0;
    std::vector<BYTE> local;
    std::vector<BYTE>& r = reply ? *reply : local;
    const Outcome outcome = Transact(request, length, waitMs, &r);
    if (outcome == Outcome::Garbled)
        m_nLastError = LINK_ERR_CRC;
    if (outcome != Outcome::Reply)
        return FALSE;
    if (r.empty() || Crc16(r.data(), static_cast<int>(r.size())) != 0) {
        m_nLastError = LINK_ERR_CRC;
        return FALSE;
    }
    if (r.size() >= 3 && (r[1] & 0x80)) {
        m_nLastError = r[2];
        return FALSE;
    }
    return TRUE;
}

BOOL CModbusRTU2::ReadHoldingRegister(WORD address, BYTE slave, DWORD* value)
{
    BYTE req[8];
    int n = BuildReadFrame(req, slave, address, 1);
    std::vector<BYTE> r;
    if (!Exchange(req, n, kReplyWaitMs, &r)) {
        if (m_nLastError == LINK_ERR_CRC)
            platform::LogInfo(QStringLiteral("=============CRC Error"));
        return FALSE;
    }
    if (value)
        *value = (static_cast<DWORD>(r[3]) << 8) | r[4];
    return TRUE;
}

BOOL CModbusRTU2::ReadHoldingRegisterPair(WORD address, BYTE slave, DWORD* value, BOOL lowWordFirst)
{
    BYTE req[8];
    int n = BuildReadFrame(req, slave, address, 2);
    std::vector<BYTE> r;
    if (!Exchange(req, n, kReplyWaitMs, &r))
        return FALSE;
    const DWORD first = (static_cast<DWORD>(r[3]) << 8) | r[4];
    const DWORD second = (static_cast<DWORD>(r[5]) << 8) | r[6];
    if (value)
        *value = lowWordFirst ? (second << 16) | first : (first << 16) | second;
    return TRUE;
}

BOOL CModbusRTU2::WriteSingleRegister(BYTE slave, WORD address, WORD value)
{
    BYTE req[8];
    int n = BuildWriteSingleFrame(req, slave, address, value);
    return Exchange(req, n, kReplyWaitMs, nullptr);
}

BOOL CModbusRTU2::ReadDeviceLabel(int* length, BYTE slave, BYTE* out, int outCapacity)
{
    BYTE req[8];
    int n = BuildLabelFrame(req, slave);
    std::vector<BYTE> r;
    if (!Exchange(req, n, kReplyWaitMs, &r))
        return FALSE;
    int dataLen = static_cast<int>(r.size()) - 5;
    if (dataLen < 0)
        dataLen = 0;
    const int copy = std::clamp(dataLen, 0, std::max(outCapacity, 0));
    if (out && copy > 0)
        std::memcpy(out, r.data() + 3, static_cast<size_t>(copy));
    if (length)
        *length = out ? copy : dataLen;
    return TRUE;
}

// --- frame sink ------------------------------------------------------------------------------

void CModbusRTU2::OnResponseFrame(const BYTE* frame, int length)
{
    std::lock_guard lk(m_ReplyLock);
    if (m_matcher.Offer(frame, length, CReplyMatcher::Clock::now()) && m_pDispatch &&
        m_pDispatch->GetEventCount() >= 1)
        m_pDispatch->Set(CEventDispatch::kReplyEvent);
    m_OwedChanged.notify_all();
}

void CModbusRTU2::OnGarbledFrame(const BYTE* frame, int length)
{
    // Taken by nothing; the waiting request learns that its reply may have come garbled.
    std::lock_guard lk(m_ReplyLock);
    m_matcher.Offer(frame, length, CReplyMatcher::Clock::now());
}

void CModbusRTU2::OnStreamFrame(const BYTE* frame, int length)
{
    platform::CSingleLock lock(m_RequestLock);
    if (m_pStreamConsumer)
        m_pStreamConsumer->OnOSCDataChange(frame, length);
    else
        OnResponseFrame(frame, length);
}

void CModbusRTU2::SetStreamConsumer(InterfaceOSCDataChang* consumer)
{
    platform::CSingleLock lock(m_RequestLock);
    m_pStreamConsumer = consumer;
    m_bContinuous = TRUE;
}

void CModbusRTU2::ClearStreamConsumer()
{
    platform::CSingleLock lock(m_RequestLock);
    m_pStreamConsumer = nullptr;
    m_bContinuous = FALSE;
}

} // namespace kovalin
