#pragma once
// The receive path: the port's listener appends received bytes to the agent's buffer; the receive
// worker cuts whole Modbus RTU frames out of it, by function byte, and hands them to the frame
// sink (the Modbus master). A frame goes out only when its check bytes hold; bytes that begin no
// such frame are dropped one at a time, so the path finds the next frame after garbage.
#include "link/kovalin/DataParser.h"
#include "link/kovalin/Serial.h"
#include "link/kovalin/Thread.h"
#include "platform/Sync.h"

#include <memory>
#include <mutex>

namespace kovalin {

class CCommunicationAgent;

// Receives the frames the splitter cuts out; called on the receive worker with the agent's lock held.
class CFrameSink
{
public:
    virtual ~CFrameSink() = default;
    virtual void OnResponseFrame(const BYTE* frame, int length) = 0;
    virtual void OnStreamFrame(const BYTE* frame, int length) = 0;
    // A whole candidate frame whose check bytes fail (a reply garbled on the line, or garbage);
    // its bytes are not consumed as a frame.
    virtual void OnGarbledFrame(const BYTE* /*frame*/, int /*length*/) {}
};

class CSerialAgent : public CSerialEx
{
public:
    explicit CSerialAgent(CCommunicationAgent* owner) : m_pOwner(owner) {}
    ~CSerialAgent() override;

protected:
    void OnEvent(DWORD events, DWORD errors) override;

private:
    CCommunicationAgent* m_pOwner;
};

class CCommunicationAgent
{
public:
    static constexpr DWORD kSendBufferSize = 8192;
    static constexpr DWORD kReadChunk = 4096;
    static constexpr DWORD kMaxPending = 4096;

    explicit CCommunicationAgent(CFrameSink* sink);
    virtual ~CCommunicationAgent();
    CCommunicationAgent(const CCommunicationAgent&) = delete;
    CCommunicationAgent& operator=(const CCommunicationAgent&) = delete;

    // Opens the device named by the settings' port (a device path), sets the line up and starts
    // the listener. The receive worker starts on the first call and keeps running when it fails.
    // Bytes still pending from an earlier port are dropped before the listener starts.
    BOOL Open(const CSerialCommParam& settings);
    // Closes the port, forgets the settings and stops the receive worker; what the port left
    // pending is dropped once its listener has stopped.
    BOOL Close();
    // Win32 code. 5 without a port; frames over 8192 bytes are refused (0x80070057), nothing sent.
    // A write that fails with access denied (the adapter has gone) drops the port.
    DWORD Write(const BYTE* data, DWORD length, DWORD* written = nullptr);

    // TRUE when a port object exists and its device is open.
    BOOL HasOpenPort() const;
    CSerialAgent* GetPort() const { return Port().get(); }
    const CSerialCommParam* GetSettings() const { return m_pSettings.get(); }

    // Appends received bytes (the listener's path) and wakes the receive worker.
    void AppendReceived(const BYTE* data, DWORD length);
    // One pass of the receive worker: cuts the complete frames out of the pending bytes.
    void ProcessReceivedData();
    DWORD GetPendingLength() const;
    // Discards all pending bytes.
    void ClearPending();

    // Whether the byte is a function byte the drive answers with.
    static bool KnownFunction(BYTE function);
    // Cuts frames from data[0..length) to the sink; returns the bytes consumed: whole frames and
    // the garbage before them. A candidate whose check bytes fail loses its first byte, and so
    // does an incomplete one once a complete, sound frame follows it.
    static DWORD SplitFrames(const BYTE* data, DWORD length, CFrameSink* sink, bool* dispatched = nullptr);
    // Length of the frame starting at data[pos], 0 when unknown or not yet known.
    static DWORD FrameLength(const BYTE* data, DWORD length, DWORD pos);

private:
    static DWORD WorkerRoutine(void* arg);
    std::shared_ptr<CSerialAgent> Port() const;

    std::unique_ptr<CSerialCommParam> m_pSettings;
    mutable std::mutex m_Lock; // guards the receive buffer
    // The port object; a write that finds the adapter gone drops it while other threads may ask
    // for it, so the pointer is swapped under its own lock and users hold a reference.
    mutable std::mutex m_portMutex;
    std::shared_ptr<CSerialAgent> m_pPort;
    std::unique_ptr<CDataParser> m_pBuffer;
    std::unique_ptr<CThread> m_pWorker;
    CFrameSink* m_pSink;
    platform::CEvent m_dataArrived{false, false};
};

} // namespace kovalin
