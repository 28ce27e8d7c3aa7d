#pragma once
// A simulated servo drive on the master side of a pseudo-terminal. The program under test opens
// SlavePath() as its serial device; the simulator answers Modbus RTU functions 03/06/10, the
// vendor functions 0x45 (device label) and 0x7B (scope block), pushes stream frames while the
// continuous upload runs, and can misbehave on request (the fault knobs). Every public member is
// thread-safe: tests change registers and knobs while the simulator's thread answers.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Pty.h"
#include "sim/drive/MotionModel.h"
#include "sim/drive/StreamKnobs.h"

namespace sim {

using Bytes = std::vector<uint8_t>;

// CRC-16/MODBUS (poly 0xA001 reflected, init 0xFFFF); sent low byte first.
uint16_t Crc16(const uint8_t* data, size_t len);
// Appends the CRC of the bytes so far, low byte first.
void AppendCrc(Bytes& frame);
bool CrcOk(const Bytes& frame);
// A stream frame of 137 bytes: slave, 0x7B, 0xAA 0x0F 0x55 0xF0, the sequence number, the 128
// payload bytes and the byte sum of all before it, low byte first.
Bytes MakeStreamFrame(uint8_t slave, uint8_t sequence, const uint8_t* payload);

// The serial line format as the program configured it on the slave side.
struct LineSettings
{
    unsigned baud = 0; // 0 when the speed is not one of the standard rates
    int dataBits = 8;
    char parity = 'N'; // 'N', 'E' or 'O'
    int stopBits = 1;
    unsigned cflag = 0; // the raw control flags
};
// Beware: a Linux pty keeps baud rate and stop bits as set, but forces 8 data bits and clears
// PARENB, so parity always reads 'N' here (PARODD survives in cflag).

// Wire timing to emulate: characters take bitsPerChar / baud each; frames are separated by the
// RTU inter-frame silence.
struct Pacing
{
    unsigned baud = 0; // 0: no pacing, replies go out at once
    int bitsPerChar = 11;

    // "8-N-2", "8-E-1", "8-O-1" -> 11 bits, "8-N-1" -> 10. False for anything else.
    static std::optional<Pacing> FromFormat(unsigned baud, const std::string& format);
    std::chrono::nanoseconds CharTime() const;
    // 3.5 characters, fixed 1.75 ms above 19200 baud.
    std::chrono::nanoseconds Silence() const;
};

// Drive-side behaviour plugged into the simulator (the frequency-response test, ...). Its calls run
// on the simulator's thread under the simulator's lock: they act on the register map and the scope
// pages they are given and must never call back into the DriveSim.
class DriveBehaviour
{
public:
    struct Memory
    {
        std::map<uint16_t, uint16_t>& regs;
        std::map<uint16_t, std::vector<uint8_t>>& scope; // pages by 0x3107 value
    };
    virtual ~DriveBehaviour() = default;
    // After a write landed in the map.
    virtual void OnWritten(Memory&, uint16_t /*address*/, uint16_t /*value*/,
                           std::chrono::steady_clock::time_point)
    {
    }
    // The next time OnTimer wants to run, if any.
    virtual std::optional<std::chrono::steady_clock::time_point> NextDeadline() const { return std::nullopt; }
    virtual void OnTimer(Memory&, std::chrono::steady_clock::time_point) {}
    // True: the write is answered with exception 4 and changes nothing.
    virtual bool RefuseWrite(uint16_t /*address*/, uint16_t /*value*/) { return false; }
    // True: this scope block request of page `page` is answered with a scope error.
    virtual bool FailScopeBlock(uint16_t /*page*/, uint16_t /*block*/) { return false; }
    // True: a request arriving now goes unanswered (a drive restarting, say).
    virtual bool Silent(std::chrono::steady_clock::time_point) { return false; }
    // A block request (function 16 or 03) that the behaviour serves from a table of its own, such
    // as a window of numbered blocks: nullopt when the request is not its, else whether it was
    // served (false answers exception 2). Words as on the line.
    virtual std::optional<bool> WriteBlock(Memory&, uint16_t /*start*/,
                                           const std::vector<uint16_t>& /*words*/,
                                           std::chrono::steady_clock::time_point)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> ReadBlock(Memory&, uint16_t /*start*/, uint16_t /*count*/,
                                          std::vector<uint16_t>& /*words*/)
    {
        return std::nullopt;
    }
};

// One register of the status table: a 32-bit value (`wide`) takes two registers on the serial line
// and one 4-byte object on EtherCAT.
struct StatusRegister
{
    uint16_t address;
    uint32_t value;
    bool wide;
};
// Plausible status registers of a healthy, ready drive (see DriveSim::SeedStatusRegisters); the
// simulated EtherCAT drives hold the same.
const std::vector<StatusRegister>& StatusRegisterTable();

// One row of a model database's table `parameter` as a drive holds it: the default truncated toward
// zero, as the parameter record stores it.
struct ModelParameter
{
    std::string code;
    uint16_t address;
    int width; // 16, else 32
    int64_t raw;
};
// Every row of table `parameter` (NUM, Address, Width, DefaultValue) of a model database (SQLite).
// False with *error set when the file or the table cannot be read.
bool ReadModelParameters(const std::string& path, std::vector<ModelParameter>& rows, std::string* error);

// The period of stream frames of eight samples a channel at `interval` sampling intervals of
// 1 / `frequencyHz` s each; 10 ms when either is 0.
std::chrono::microseconds StreamFramePeriod(uint16_t interval, uint16_t frequencyHz);

class DriveSim
{
public:
    static constexpr int kAlways = -1; // a knob count: until cleared

    // Scope and stream registers the simulator acts on.
    static constexpr uint16_t kRegScopePage = 0x3107;
    static constexpr uint16_t kRegScopeType = 0x310A;    // 10 trigger capture, 11 continuous
    static constexpr uint16_t kRegScopeCommand = 0x3114; // 1 start, 2 (or 0) stop
    static constexpr uint16_t kRegScopeState = 0x3115;   // 2 when a capture is complete
    static constexpr uint16_t kRegAccess = 0x0500;
    static constexpr uint16_t kRegFaultReset = 0x2003;
    static constexpr uint16_t kRegSave = 0x2006;
    static constexpr uint16_t kRegState = 0x2028;
    static constexpr uint16_t kRegFault = 0x303F; // 32-bit

    DriveSim();
    ~DriveSim();
    DriveSim(const DriveSim&) = delete;
    DriveSim& operator=(const DriveSim&) = delete;

    // Opens a fresh pty and starts answering on it. False when no pty could be opened.
    bool Start();
    // Stops the thread and closes the pty (for the program: the adapter was pulled).
    void Stop();
    bool IsRunning() const;
    std::string SlavePath() const;

    // --- Identity and line ---------------------------------------------------------------
    void SetSlaveAddress(uint8_t address);
    uint8_t SlaveAddress() const;
    // The bytes a 0x45 request answers with (at most 250).
    void SetLabel(const Bytes& label);
    void SetLabel(const std::string& label);
    // Order of the two registers of a 32-bit value: high word first unless set.
    void SetLowWordFirst(bool lowWordFirst);
    bool LowWordFirst() const;
    void SetPacing(const Pacing& pacing);
    // What the program set on its side of the pty (tcgetattr through the master).
    std::optional<LineSettings> ConfiguredLine() const;

    // --- Registers -------------------------------------------------------------------------
    // A new simulator maps nothing. Setting a register maps it; reading or writing an unmapped
    // register answers exception 2. 32-bit values take the word order in force when they are set.
    void SetRegister(uint16_t address, uint16_t value);
    std::optional<uint16_t> GetRegister(uint16_t address) const;
    void SetRegister32(uint16_t address, uint32_t value); // word order as SetLowWordFirst
    std::optional<uint32_t> GetRegister32(uint16_t address) const;
    void UnmapRegister(uint16_t address);
    size_t MappedCount() const;

    // Plausible status registers of a healthy, ready drive: identity 0x0100, versions 0x0200 and
    // 0x0202, access 0x0500, factory restore 0x0501, monitors 0x0902/0x0904/0x0922, 0x1A00,
    // commands 0x2002-0x2006, state 0x2028 (ready), capability 0x303C, fault word 0x303F, pole
    // identification 0x3044, scope registers 0x3107-0x3119, history control 0x052A and the fault
    // history 0xFF00-0xFF3F.
    void SeedStatusRegisters();
    // Maps every parameter of a model database (SQLite, table `parameter`: NUM, Address, Width,
    // DefaultValue) to its default value, truncated toward zero as the parameter record stores it.
    // Returns the number of parameters seeded, or -1 with *error set. Parameters that share a
    // register (a 32-bit one and the next code) are listed in *overlaps; the later row wins.
    int SeedFromModelDatabase(const std::string& path, std::string* error = nullptr,
                              std::vector<std::string>* overlaps = nullptr);

    // Value that, written to 0x0500, unlocks factory access (0x0500 then reads 1). Unset: any
    // non-zero write unlocks.
    void SetAccessCode(std::optional<uint16_t> code);
    // What a save command (1 written to 0x2006) ends with after `delay`: 0 done, 3 failed;
    // nullopt: it never finishes (keeps reading 1).
    void SetSaveOutcome(std::optional<uint16_t> result, std::chrono::milliseconds delay);
    // While on, a few status registers move every `period` as on a running drive: torque 0x0902,
    // speed 0x0904, bus voltage 0x0906, DI and DO states 0x0912/0x0914 and the factory monitors
    // 0x1700/0x1702 (each mapped when first moved).
    void SetLiveStatus(bool on, std::chrono::milliseconds period = std::chrono::milliseconds(200));
    // The fault history: a read of 22 registers at 0xFF01 + i answers record i (0-9), all zeros
    // until set. Writing 0x052A with bit 1 while 0x0500 reads 1 clears the records and the bit.
    static constexpr uint16_t kRegHistory = 0xFF01;
    static constexpr uint16_t kRegHistoryControl = 0x052A;
    void SetHistoryRecord(int index, const std::array<uint16_t, 22>& words);
    std::array<uint16_t, 22> HistoryRecord(int index) const;
    bool IsLiveStatus() const;

    // --- Motion -------------------------------------------------------------------------------
    // Maps the motion registers (speed limit 0x0011, resolution 0x0105/0x2203, positions
    // 0x0924/0x2212, load travel per revolution 0x1A51, PC jog and run 0x3000-0x301F, end flag
    // 0x3041, speed jog 0x1406-0x1409 and 0x2000) and from then on moves the axis: the position
    // follows the jog (0x300B while 0x3008 = 1), a run (0x3017 = 1 or 2 over 0x3014 counts at
    // 0x301E rpm, ramped at 0x301F ms per 1000 rpm when not 0, 0x3041 = 1 at the end
    // of a single run, back and forth after 0x3018 ms otherwise) and the speed jog (0x2000 = 0x11
    // or 0x21 at 0x1406 rpm after 0x80). The state word tells a fault (bits 12-13 = 3) from ready.
    // 0x2002 written non-zero stops the motion. Call after the model database is seeded.
    void EnableMotion();
    // At `delay` from now: a servo fault, an emergency stop, or the drive falls silent for good.
    void ScheduleMotion(MotionModel::Strike what, std::chrono::milliseconds delay);
    // The axis position in counts (low 32 bits, as 0x0924 reads).
    int32_t Position() const;

    // --- Scope memory and stream --------------------------------------------------------------
    // Bytes of the capture memory page that 0x3107 selects; block b is bytes 128b..128b+127
    // (zeros beyond the data).
    void SetScopeData(uint16_t page, const Bytes& data);
    // Without a set period a stream frame (eight samples a channel) leaves every eight sampling
    // intervals, as the program set them (0x310B intervals of 1 / 0x3109 Hz; 10 ms when either is
    // 0); a set period replaces that. Paced no faster than the line either way.
    void SetStreamInterval(std::chrono::milliseconds interval);
    // Fills the 128 payload bytes of stream frame `index`; default: four channels of eight 32-bit
    // little-endian samples, ramps of slope 1..4. Runs on the simulator's thread under its lock:
    // it must not call back into the simulator.
    void SetStreamPayload(std::function<void(uint32_t index, uint8_t* payload128)> generator);
    bool IsStreaming() const;
    uint32_t StreamFramesSent() const;
    // The period of the frames of the running (or last) continuous upload.
    std::chrono::microseconds StreamPeriod() const;
    // Stream faults (StreamKnobs.h): the next frame's sequence jumps over `count` numbers (-1: the
    // last frame goes out again byte for byte, as a line that repeats a frame); the next
    // `count` frames carry one altered byte; no frames while paused; a dropped link answers nothing
    // and streams nothing until restored; back to back: each frame follows the last one as soon as
    // the paced line is free (needs SetPacing).
    void SkipStreamSequence(int count);
    void CorruptStreamFrames(int count = 1);
    void PauseStream(bool paused);
    void DropLink(bool dropped);
    void SetStreamBackToBack(bool on);

    // --- Behaviours ------------------------------------------------------------------------------
    void AddBehaviour(std::shared_ptr<DriveBehaviour> behaviour);

    // --- In process ------------------------------------------------------------------------------
    // Answers one request frame (address and CRC included) at `now` as if it came over the line:
    // logged, fault knobs and behaviours applied, timers due by `now` run first; nullopt when the
    // drive stays silent. Lateness knobs do not apply. For a drive reached through another one (a
    // gantry's slave behind its master), which then needs no pty.
    std::optional<Bytes> Exchange(const Bytes& request, std::chrono::steady_clock::time_point now);

    // --- Fault knobs: each applies to the next `count` requests it concerns (kAlways: until
    // cleared, 0: off). Every knob counts the well-formed requests addressed to this drive; bad
    // CRC counts Modbus replies, wrong sum / wrong sync / short count scope block requests.
    // Silence wins over everything, then a raw reply, then an exception; the reply faults alter
    // the reply that would have gone out. Later replies never overtake a late one. With a
    // `period` of n the late and garbage knobs apply to every n-th reply only (the n-th, 2n-th, ...).
    void SetSilent(int count = kAlways);
    void SetLate(std::chrono::milliseconds delay, int count = kAlways, int period = 1);
    void SetBadCrc(int count = kAlways);            // Modbus replies with a wrong CRC
    void SetException(uint8_t code, int count = 1); // 0x80|function + code; 0xFB reply to 0x7B
    void SetGarbage(const Bytes& prefix, int count = kAlways, int period = 1); // bytes before the reply
    void SetWrongSum(int count = kAlways);               // scope replies with a wrong sum
    void SetWrongSync(int count = kAlways);              // scope replies with wrong sync bytes (right sum)
    void SetShortScope(int count = kAlways);             // scope requests answered by a 9-byte frame
    void SetRawReply(const Bytes& reply, int count = 1); // exactly these bytes instead
    // Register requests (03/06/10) whose start address is `address` answer exception `code`, the
    // next `count` of them; other addresses are answered as usual. One address at a time.
    void SetAddressException(uint16_t address, uint8_t code, int count = kAlways);
    void ClearFaults();

    // --- Request log ---------------------------------------------------------------------------
    struct Request
    {
        Bytes frame;
        bool crcOk = true;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();
    // Characters that came in (every byte read from the line) and went out (replies and stream
    // frames written) since the start or the last ClearRequests.
    uint64_t CharsIn() const;
    uint64_t CharsOut() const;
    // Waits until at least `count` requests were logged; false after `timeout`.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Knob
    {
        int count = 0;
        int period = 1;
        int seen = 0;
        bool Take(); // true when the knob applies to this request (and counts it)
    };
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        Bytes bytes;
    };

    void Run();
    void Wake();
    void HandleInput(const uint8_t* data, size_t len);
    size_t FrameLength(const Bytes& buf) const; // 0: not known yet
    void HandleFrame(const Bytes& frame, std::chrono::steady_clock::time_point arrived);
    // The reply to a frame (logged first), or nullopt; `extra` gets the lateness to add.
    std::optional<Bytes> Respond(const Bytes& frame, std::chrono::steady_clock::time_point arrived,
                                 std::chrono::nanoseconds& extra);
    std::optional<Bytes> Answer(const Bytes& frame);
    Bytes ReadRegisters(const Bytes& f);
    Bytes WriteSingle(const Bytes& f);
    Bytes WriteMultiple(const Bytes& f);
    Bytes ScopeBlock(const Bytes& f);
    Bytes ScopeError(uint16_t code) const;
    Bytes Exception(uint8_t function, uint8_t code) const;
    void OnWritten(uint16_t address, uint16_t value);
    void Schedule(Bytes bytes, std::chrono::steady_clock::time_point earliest,
                  std::chrono::nanoseconds extraDelay, size_t requestChars);
    void Enqueue(Bytes bytes, std::chrono::steady_clock::time_point due);
    void PumpStream(std::chrono::steady_clock::time_point now);
    void RunTimers(std::chrono::steady_clock::time_point now);
    void Flush(std::chrono::steady_clock::time_point now);
    std::chrono::steady_clock::time_point NextDeadline() const;
    bool IsMappedLocked(uint16_t a) const { return m_regs.count(a) != 0; }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_logChanged;
    platform::Pty m_pty;
    std::thread m_thread;
    bool m_quit = false;
    int m_wakePipe[2] = {-1, -1};

    uint8_t m_slave = 1;
    Bytes m_label;
    bool m_lowWordFirst = false;
    Pacing m_pacing;
    std::map<uint16_t, uint16_t> m_regs;
    std::optional<uint16_t> m_accessCode;
    std::optional<uint16_t> m_saveResult = 0;
    std::chrono::milliseconds m_saveDelay{300};
    std::optional<std::chrono::steady_clock::time_point> m_saveDue;
    std::map<uint16_t, Bytes> m_scope;

    std::array<std::array<uint16_t, 22>, 10> m_history{};
    bool m_live = false;
    std::chrono::milliseconds m_livePeriod{200};
    std::chrono::steady_clock::time_point m_nextLive;
    uint32_t m_liveTick = 0;
    void MoveLiveStatus();

    bool m_streaming = false;
    std::optional<std::chrono::microseconds> m_fixedStreamInterval;
    std::chrono::microseconds m_streamInterval{10000};
    std::chrono::steady_clock::time_point m_nextStream;
    uint32_t m_streamIndex = 0;
    std::function<void(uint32_t, uint8_t*)> m_streamPayload;
    StreamKnobs m_streamKnobs;

    Knob m_addressException;
    uint16_t m_faultAddress = 0;
    uint8_t m_addressExceptionCode = 4;
    uint64_t m_charsIn = 0;
    uint64_t m_charsOut = 0;
    Knob m_silent, m_late, m_badCrc, m_exception, m_garbage, m_wrongSum, m_wrongSync, m_shortScope, m_raw;
    std::chrono::milliseconds m_lateDelay{300};
    uint8_t m_exceptionCode = 4;
    Bytes m_garbageBytes;
    Bytes m_rawReply;

    std::vector<std::shared_ptr<DriveBehaviour>> m_behaviours;
    bool m_motionOn = false;
    MotionModel m_motion;

    std::vector<Request> m_log;
    std::chrono::steady_clock::time_point m_requestTime; // of the request being answered
    Bytes m_in;                                          // bytes of an incomplete request
    std::chrono::steady_clock::time_point m_inSince;     // when m_in got its first byte
    std::vector<Pending> m_out;                          // replies and stream frames, in line order
    std::chrono::steady_clock::time_point m_lineFree;    // when the last queued output is done
};

} // namespace sim
