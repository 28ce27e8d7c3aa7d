#pragma once
// A simulated drive boot loader on a pseudo-terminal: in application mode it answers the label,
// status and jump requests; after the jump it follows the baud switches and receives the firmware
// with the boot loader's YModem variant (CRC-16/MODBUS high byte first, ACK for both EOTs). It
// reads the line settings of the pty, so a request sent at the wrong rate or stop bits is ignored
// as garbage would be.
#include "platform/WinTypes.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class Pty;
}

namespace sim {

struct BootSimConfig
{
    BYTE station = 1;
    std::array<BYTE, 32> label{};
    WORD status = 0x0300;
    WORD jumpValue = 1;
    // After the jump, the loader comes back on a new pty and the old one vanishes.
    bool reappearAfterJump = false;
    int vanishAfterMs = 100;
    // Time the header block's ACK takes (flash erase).
    int eraseMs = 200;
    // Fault knobs (0 = off). Replies are counted from 1 over every command answered.
    int dropReply = 0;      // the n-th reply is not sent
    int shortReply = 0;     // the n-th reply is cut to half its length
    int nakBlock = 0;       // the n-th data block (counted from 1) is NAKed ...
    bool nakAlways = false; // ... every time it comes, else once
    bool neverSendC = false;
    bool nakFirstEot = false; // as standard YModem receivers do
    bool silentAfterJump = false;
    int refuseBaudSwitch = 0; // the first m baud-rate requests get no reply
    // Paces replies as a line at this rate would (0: as fast as the pty goes).
    int paceBaud = 0;

    void SetLabel(WORD company, WORD line, WORD series, WORD model, WORD mcu, WORD fpga);
};

struct ReceivedImage
{
    std::string name;
    long size = 0;
    std::vector<BYTE> data; // cut to the header's size
    int chipType = -1;      // from the request format before the transfer
    bool complete = false;  // the whole announced size arrived and the batch ended
};

class BootSim
{
public:
    static constexpr int kRates[8] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

    explicit BootSim(BootSimConfig config = {});
    ~BootSim();
    BootSim(const BootSim&) = delete;
    BootSim& operator=(const BootSim&) = delete;

    bool Start();
    void Stop();

    // The device path Fenwright opens (changes when the loader reappears after the jump).
    std::string SlavePath() const;
    // Every path the loader has used; the current one last.
    std::vector<std::string> Paths() const;

    std::vector<ReceivedImage> Images() const;
    // Both request formats in order, as (high byte, low byte).
    std::vector<std::pair<BYTE, BYTE>> RequestFormats() const;
    std::vector<int> BaudCodes() const;
    // The raw numbers of the data blocks received, in order, resends included.
    std::vector<int> BlockNumbers() const;
    // Function codes of the commands answered or ignored, in order of arrival (0x45, 0x46, 0x56).
    std::vector<int> Commands() const;
    int EotCount() const;
    // YModem header blocks received (each makes a real loader erase the flash); the null header
    // that ends a batch does not count.
    int HeaderCount() const;
    // Frames ignored because the line was not at the expected rate with two stop bits.
    int LineErrors() const;
    bool InBootMode() const;
    int ExpectedBaud() const;

    // Waits until `n` completed images are in (true) or the time is up.
    bool WaitForImages(std::size_t n, int timeoutMs) const;

private:
    void Run();
    void Process(std::vector<BYTE>& buf);
    bool HandleCommand(const BYTE* frame, int len);
    int HandleYModem(std::vector<BYTE>& buf); // bytes consumed, 0 when more are needed
    void Reply(std::vector<BYTE> frame);
    void SendRaw(const BYTE* data, std::size_t len);
    bool LineOk();
    double CharTimeMs();
    void FinishImage();

    enum class Mode
    {
        App,
        BootCommands,
        WaitHeader,
        Data,
        AfterFirstEot,
        WaitNullHeader
    };

    BootSimConfig m_cfg;
    std::unique_ptr<platform::Pty> m_pty;
    std::unique_ptr<platform::Pty> m_oldPty;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    Mode m_mode = Mode::App;
    int m_expectedBaud = 115200;
    int m_replies = 0;
    int m_baudRequests = 0;
    int m_dataBlocks = 0;
    int m_nakDone = 0;
    int m_lastBlock = 0;
    int m_eots = 0;
    int m_headers = 0;
    int m_lineErrors = 0;
    bool m_transferred = false;
    bool m_silent = false;
    int m_pendingChip = -1;
    ReceivedImage m_current;
    std::vector<ReceivedImage> m_images;
    std::vector<std::pair<BYTE, BYTE>> m_formats;
    std::vector<int> m_baudCodes;
    std::vector<int> m_blockNumbers;
    std::vector<int> m_commands;
    std::vector<std::string> m_paths;
    double m_lineFreeAt = 0; // ms on the steady clock when the simulated line is idle again
    double m_vanishAt = 0;
    double m_nextC = 0;
};

} // namespace sim
