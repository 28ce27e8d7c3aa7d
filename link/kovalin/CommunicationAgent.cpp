#include "CommunicationAgent.h"

#include "link/kovalin/ReplyMatcher.h"

#include <algorithm>
#include <vector>

namespace kovalin {

CSerialAgent::~CSerialAgent()
{
    // Stop the listener before this object's OnEvent goes away.
    CSerialEx::Close();
}

void CSerialAgent::OnEvent(DWORD events, DWORD /*errors*/)
{
    if (events != EV_RXCHAR || !m_pOwner || !IsOpen())
        return;
    BYTE buf[CCommunicationAgent::kReadChunk];
    DWORD n = 0;
    Read(buf, sizeof buf, &n, INFINITE);
    if (n > 0)
        m_pOwner->AppendReceived(buf, n);
}

CCommunicationAgent::CCommunicationAgent(CFrameSink* sink)
    : m_pPort(std::make_shared<CSerialAgent>(this)), m_pBuffer(std::make_unique<CDataParser>()), m_pSink(sink)
{
}

CCommunicationAgent::~CCommunicationAgent()
{
    Close();
}

BOOL CCommunicationAgent::Open(const CSerialCommParam& settings)
{
    if (!m_pSettings)
        m_pSettings = std::make_unique<CSerialCommParam>();
    *m_pSettings = settings;
    std::shared_ptr<CSerialAgent> port;
    {
        std::lock_guard lk(m_portMutex);
        if (!m_pPort)
            m_pPort = std::make_shared<CSerialAgent>(this);
        port = m_pPort;
    }
    if (!m_pWorker) {
        m_pWorker = std::make_unique<CThread>();
        m_pWorker->SetExitTimeOut(INFINITE);
        m_pWorker->SetCustomData(this);
        m_pWorker->StartThread(&CCommunicationAgent::WorkerRoutine, 0, m_pWorker.get());
    }
    if (port->Open(m_pSettings->m_strPort, 0, 0, false) != 0)
        return FALSE;
    port->Setup(m_pSettings->m_dwBaudrate, static_cast<BYTE>(m_pSettings->m_dwDataBits),
                m_pSettings->m_dwParity, static_cast<BYTE>(m_pSettings->m_dwStopBits));
    port->SetMask(EV_DEFAULT_MASK);
    ClearPending(); // a partial frame of the last port would swallow the first replies
    port->StartListener();
    return TRUE;
}

std::shared_ptr<CSerialAgent> CCommunicationAgent::Port() const
{
    std::lock_guard lk(m_portMutex);
    return m_pPort;
}

BOOL CCommunicationAgent::Close()
{
    std::shared_ptr<CSerialAgent> port;
    {
        std::lock_guard lk(m_portMutex);
        port.swap(m_pPort);
    }
    if (port)
        port->Close();
    ClearPending(); // the listener has stopped: nothing adds to the buffer any more
    m_pSettings.reset();
    if (m_pWorker) {
        m_pWorker->SetQuit(TRUE);
        m_dataArrived.Set();
        m_pWorker.reset();
    }
    return TRUE;
}

BOOL CCommunicationAgent::HasOpenPort() const
{
    auto port = Port();
    return port && port->IsOpen() ? TRUE : FALSE;
}

DWORD CCommunicationAgent::Write(const BYTE* data, DWORD length, DWORD* written)
{
    DWORD dummy = 0;
    if (!written)
        written = &dummy;
    *written = 0;
    auto port = Port();
    if (!port)
        return ERROR_ACCESS_DENIED;
    if (!data || length > kSendBufferSize)
        return E_INVALIDARG;
    DWORD r = port->Write(data, length, written, INFINITE);
    // The write's own result: the port's last error is shared with the listener thread, whose
    // next wait resets it.
    if (*written == 0 && r == ERROR_ACCESS_DENIED) {
        // The adapter has gone: drop the port until the next Open.
        port->Close();
        std::lock_guard lk(m_portMutex);
        if (m_pPort == port)
            m_pPort.reset();
    }
    return r;
}

void CCommunicationAgent::AppendReceived(const BYTE* data, DWORD length)
{
    {
        std::lock_guard lk(m_Lock);
        if (m_pBuffer)
            m_pBuffer->PutBytes(data, length);
    }
    m_dataArrived.Set();
}

DWORD CCommunicationAgent::GetPendingLength() const
{
    std::lock_guard lk(m_Lock);
    return m_pBuffer ? m_pBuffer->GetLength() : 0;
}

void CCommunicationAgent::ClearPending()
{
    std::lock_guard lk(m_Lock);
    if (m_pBuffer)
        m_pBuffer->Clear();
}

bool CCommunicationAgent::KnownFunction(BYTE function)
{
    switch (function) {
    case 0x03:
    case 0x06:
    case 0x10:
    case 0x45:
    case 0x7B:
    case 0x83:
    case 0x86:
    case 0x90:
    case 0xC5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

DWORD CCommunicationAgent::FrameLength(const BYTE* data, DWORD length, DWORD pos)
{
    if (pos + 2 >= length)
        return 0;
    switch (data[pos + 1]) {
    case 0x03:
    case 0x45:
        return static_cast<DWORD>(data[pos + 2]) + 5;
    case 0x06:
    case 0x10:
        return 8;
    case 0x7B:
        return length >= 6 ? 137 : 0;
    case 0x83:
    case 0x86:
    case 0x90:
    case 0xC5:
        return 5;
    case 0xFB:
        return 10;
    default:
        return 0; // not a function byte of a reply
    }
}

namespace {

// A whole, sound frame starts at pos: its length, else 0.
DWORD SoundFrameAt(const BYTE* data, DWORD length, DWORD pos)
{
    const DWORD n = CCommunicationAgent::FrameLength(data, length, pos);
    if (n == 0 || n > length - pos || !CReplyMatcher::ChecksOut(data + pos, static_cast<int>(n)))
        return 0;
    return n;
}

// A stream frame whose sync bytes have come so far: worth waiting for, whatever follows.
bool StreamHeadAt(const BYTE* data, DWORD length, DWORD pos)
{
    static constexpr BYTE kSync[4] = {0xAA, 0x0F, 0x55, 0xF0};
    if (data[pos + 1] != 0x7B)
        return false;
    const DWORD have = std::min<DWORD>(4, length - pos - 2);
    return std::equal(data + pos + 2, data + pos + 2 + have, kSync);
}

} // namespace

DWORD CCommunicationAgent::SplitFrames(const BYTE* data, DWORD length, CFrameSink* sink, bool* dispatched)
{
    bool any = false;
    DWORD pos = 0;
    while (length > 2 && pos < length - 2) {
        if (!KnownFunction(data[pos + 1])) {
            ++pos; // garbage: look for a frame one byte on
            continue;
        }
        const DWORD frameLen = FrameLength(data, length, pos);
        if (frameLen != 0 && frameLen <= length - pos) {
            if (!CReplyMatcher::ChecksOut(data + pos, static_cast<int>(frameLen))) {
                if (sink)
                    sink->OnGarbledFrame(data + pos, static_cast<int>(frameLen));
                ++pos;
                continue;
            }
            if (sink) {
                if (data[pos + 1] == 0x7B)
                    sink->OnStreamFrame(data + pos, static_cast<int>(frameLen));
                else
                    sink->OnResponseFrame(data + pos, static_cast<int>(frameLen));
            }
            any = true;
            pos += frameLen;
            continue;
        }
        // Not complete yet. A data byte that looks like a function byte may claim hundreds of
        // bytes: when a sound frame follows, this was no frame.
        if (StreamHeadAt(data, length, pos))
            break;
        DWORD next = pos + 1;
        while (next < length - 2 && SoundFrameAt(data, length, next) == 0)
            ++next;
        if (next >= length - 2)
            break; // the partial frame waits for more bytes
        pos = next;
    }
    if (dispatched)
        *dispatched = any;
    return pos;
}

void CCommunicationAgent::ProcessReceivedData()
{
    std::lock_guard lk(m_Lock);
    if (!m_pBuffer)
        return;
    const DWORD length = m_pBuffer->GetLength();
    if (length <= 2)
        return;
    if (length > kMaxPending) {
        m_pBuffer->Clear(); // more than any frame can need: nothing pending is worth keeping
        return;
    }
    std::vector<BYTE> copy(m_pBuffer->GetBuffer(), m_pBuffer->GetBuffer() + length);
    const DWORD consumed = SplitFrames(copy.data(), length, m_pSink);
    m_pBuffer->Clear();
    if (consumed < length)
        m_pBuffer->PutBytes(copy.data() + consumed, length - consumed);
}

DWORD CCommunicationAgent::WorkerRoutine(void* arg)
{
    auto* thread = static_cast<CThread*>(arg);
    if (!thread || !thread->GetCustomData() || thread->IsQuit())
        return 0;
    auto* self = static_cast<CCommunicationAgent*>(thread->GetCustomData());
    while (!thread->IsQuit()) {
        // Woken by arriving bytes, so a complete frame goes out as soon as its last byte is in.
        self->m_dataArrived.Wait(20);
        if (thread->IsQuit())
            break;
        self->ProcessReceivedData();
    }
    return 0;
}

} // namespace kovalin
