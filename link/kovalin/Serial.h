#pragma once
// The serial port under the receive path: CSerial opens and configures a tty and reads and writes
// it; CSerialEx adds a listener thread that waits for port events and hands them to OnEvent.
// Results are Win32 codes (0 = success), also kept as the last error.
#include "platform/Win32Error.h"
#include "platform/WinTypes.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct termios;

namespace kovalin {

// Port event bits.
constexpr DWORD EV_RXCHAR = 0x0001;
constexpr DWORD EV_RXFLAG = 0x0002;
constexpr DWORD EV_BREAK = 0x0040;
constexpr DWORD EV_ERR = 0x0080;
constexpr DWORD EV_DEFAULT_MASK = EV_RXCHAR | EV_BREAK | EV_ERR; // 0xC1

class CSerialCommParam
{
public:
    virtual ~CSerialCommParam() = default;

    QString m_strPort = QStringLiteral("COM1"); // a device path on Linux
    DWORD m_dwBaudrate = 9600;
    DWORD m_dwParity = NOPARITY;
    DWORD m_dwStopBits = ONESTOPBIT;
    DWORD m_dwDataBits = 8;
    DWORD m_dwReservedA = 0;
    DWORD m_dwReservedB = 20;
};

class CSerial
{
public:
    enum Handshake
    {
        HandshakeOff = 0,
        HandshakeHardware = 1,
        HandshakeSoftware = 2
    };
    enum ReadTimeouts
    {
        ReadTimeoutNonblocking = 0,
        ReadTimeoutBlocking = 1
    };

    CSerial() = default;
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens the device in raw mode, exclusively. Queue sizes are accepted but the tty keeps its own.
    virtual DWORD Open(const QString& device, DWORD inQueue = 0, DWORD outQueue = 0, bool overlapped = true);
    virtual DWORD Close();
    virtual DWORD Setup(DWORD baud, BYTE dataBits, DWORD parity, BYTE stopBits);
    virtual DWORD SetEventChar(BYTE ch, bool adjustMask = true);
    virtual DWORD SetMask(DWORD mask);
    // Waits for a port event (data arrived) into the received event set; 1460 when the time ran
    // out, 995 when woken by CancelWait.
    virtual DWORD WaitEvent(DWORD timeoutMs = INFINITE);
    virtual DWORD SetupHandshaking(int mode);
    virtual DWORD SetupReadTimeouts(int mode);
    virtual int GetBaudrate();
    virtual int GetDataBits();
    virtual int GetParity();
    virtual int GetStopBits();
    virtual int GetHandshaking();
    virtual DWORD GetEventMask();
    virtual BYTE GetEventChar();
    virtual DWORD Write(const char* text, DWORD* written = nullptr, DWORD timeoutMs = INFINITE);
    virtual DWORD Write(const void* data, DWORD length, DWORD* written = nullptr, DWORD timeoutMs = INFINITE);
    // Non-blocking read time-outs: returns what is there at once. Blocking: waits until `size`
    // bytes came or the time-out ran out (1460).
    virtual DWORD Read(void* buffer, DWORD size, DWORD* read = nullptr, DWORD timeoutMs = INFINITE);

    bool IsOpen() const { return m_fd.load() >= 0; }
    DWORD GetLastError() const { return m_lLastError.load(); }
    int Handle() const { return m_fd.load(); }

    // The received event set of the last WaitEvent; cleared by the caller.
    DWORD TakeReceivedEvents() { return m_eEvent.exchange(0); }
    // Wakes a WaitEvent in progress on another thread.
    void CancelWait();

protected:
    DWORD SetResult(DWORD code)
    {
        m_lLastError.store(code);
        return code;
    }
    void DrainWake();
    // The port's current settings; 0, or the error (also the last result): no port open, or what
    // the tty said.
    DWORD ReadAttributes(termios& tio);

    std::atomic<DWORD> m_lLastError{0};
    std::atomic<int> m_fd{-1}; // asked from any thread (is the port open?)
    std::atomic<DWORD> m_eEvent{0};
    std::atomic<DWORD> m_dwEventMask{0};
    bool m_overlapped = false;
    int m_wakeFd = -1; // eventfd that CancelWait signals
    int m_readMode = ReadTimeoutNonblocking;
    BYTE m_eventChar = 0;
};

class CSerialEx : public CSerial
{
public:
    CSerialEx() = default;
    ~CSerialEx() override;

    // Always opens for overlapped use; starts the listener when asked.
    DWORD Open(const QString& device, DWORD inQueue = 0, DWORD outQueue = 0,
               bool startListener = true) override;
    DWORD Close() override;
    virtual DWORD StartListener();
    // Wakes the listener and waits for it up to timeoutMs (then keeps waiting, as it is already
    // woken and ends promptly). Always 0.
    virtual DWORD StopListener(DWORD timeoutMs = INFINITE);
    bool IsListening() const { return m_thread.joinable(); }

protected:
    // Called on the listener thread. A subclass stops the listener (Close) in its own destructor,
    // before its OnEvent goes away.
    virtual void OnEvent(DWORD events, DWORD errors) = 0;

private:
    void ListenerLoop();

    std::atomic<bool> m_bStopping{false};
    std::thread m_thread;
    std::mutex m_doneMutex;
    std::condition_variable m_doneCv;
    bool m_listenerDone = true;
};

} // namespace kovalin
