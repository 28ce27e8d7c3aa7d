#pragma once
// A pseudo-terminal pair: the slave side stands for the serial device a program opens, the master
// side for the far end of the cable (a drive, a boot loader, a test). Closing the master is pulling
// the adapter: the slave then reads and writes EIO.
#include <string>

namespace platform {

class Pty
{
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Opens a new pair with the master in raw mode and non-blocking. False on failure.
    bool Open();
    void CloseMaster();
    bool IsOpen() const { return m_master >= 0; }

    int MasterFd() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }

    // Writes all bytes to the master side; false when the pty is gone.
    bool Write(const void* data, size_t len);
    // Reads what arrives on the master side within timeoutMs (returns as soon as anything came,
    // or waits until `len` bytes came when `all` is set). Returns the number of bytes read.
    size_t Read(void* data, size_t len, int timeoutMs, bool all = false);
    // Discards what is waiting on the master side.
    void Drain();

private:
    int m_master = -1;
    int m_slaveKeep = -1; // kept open so the slave does not hang up between opens
    std::string m_slavePath;
};

} // namespace platform
