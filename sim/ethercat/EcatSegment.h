#pragma once
// A chain of simulated EtherCAT slaves that processes frames as the line would: each datagram
// passes slave 1..N, which read, write and count it by their addressing rules. It serves a
// master through a socketpair (in-process) or a raw socket on a named interface (a veth end).
#include "sim/ethercat/EcatSlave.h"

#include "link/ethercat/PcapWriter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// A Unix socket of `type` (SOCK_SEQPACKET, SOCK_STREAM) listening at `path`, one left there by an
// earlier run replaced; -1 with *reason set when it cannot be made.
int ListenOnUnixSocket(const std::string& path, int type, std::string* reason);

class EcatSegment
{
public:
    explicit EcatSegment(int slaves);
    ~EcatSegment();
    EcatSegment(const EcatSegment&) = delete;
    EcatSegment& operator=(const EcatSegment&) = delete;

    int SlaveCount() const { return int(m_slaves.size()); }
    EcatSlave& Slave(int position); // 1-based

    // Processes one frame in place; false when nothing returns to the master.
    bool ProcessFrame(std::vector<uint8_t>& frame);

    // Serves on a fresh socketpair on its own thread; the master's end (the caller owns it), or -1.
    int ServeSocketPair();
    // Serves on a raw socket bound to `ifname` on its own thread.
    bool ServeInterface(const std::string& ifname, std::string* reason);
    // Listens on a Unix seqpacket socket at `path` and serves one master at a time on its own
    // thread (a program without a network namespace connects there; ecat::ConnectSocket).
    bool ServeUnixSocket(const std::string& path, std::string* reason);
    void Stop();

    // Every frame the segment receives and returns goes into this pcap file; empty: off.
    bool SetCaptureFile(const std::string& path);

    // Failure knobs. `frames`: for the next n frames, -1 until cleared, 0 clears the knob;
    // `after`: that many frames pass untouched first.
    void DropFrames(int frames, int after = 0);  // lost before any slave saw them
    void LoseReturns(int frames, int after = 0); // the slaves processed them, the master never sees them back
    void WrongWorkingCounter(int slave, int frames, int after = 0); // slave processes but does not count
    void SetSlaveMissing(int slave, bool missing);                  // the slave is not on the line
    void PullCableAfter(int slave); // later slaves vanish; 0: at the master; -1: plugged
    void DelayReplies(int microseconds, int frames);
    void ClearKnobs();

    int FramesReceived() const { return m_framesReceived; }

private:
    struct Knob
    {
        int frames = 0;
        int after = 0;
        bool Take()
        {
            if (frames == 0)
                return false;
            if (after > 0) {
                --after;
                return false;
            }
            if (frames > 0)
                --frames;
            return true;
        }
    };
    void Serve(int fd, bool raw);
    void Listen(int fd);
    bool StartThread(int fd, bool raw);

    std::vector<std::unique_ptr<EcatSlave>> m_slaves;
    std::vector<bool> m_missing;
    mutable std::mutex m_knobLock;
    Knob m_drop;
    Knob m_lose;
    Knob m_wrongWkc;
    int m_wrongWkcSlave = 0;
    Knob m_delay;
    int m_delayUs = 0;
    int m_cableAfter = -1;
    std::atomic<int> m_framesReceived{0};
    ecat::CPcapWriter m_capture;
    std::thread m_thread;
    int m_fd = -1;
    int m_stopFd = -1;
};

} // namespace sim
