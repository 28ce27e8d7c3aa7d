/*
 * Answers a Modbus RTU master over a pseudo terminal from a register map, scope pages and history
 * records. One thread runs Run: it sleeps until input, a wake or the next deadline, cuts the input
 * into frames and passes each to Respond, whose reply goes through Schedule and Enqueue into a
 * queue that Flush writes when due. Exchange uses the same Respond without the line. The thread
 * and its callers share the state under m_mutex, which inner steps such as Respond, RunTimers and
 * OnWritten expect to be held.
 */
#include "sim/drive/DriveSim.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// An incomplete request with no new byte for this long is taken as whole (unknown function or
// a cut-off frame) so that the framing resynchronises.
constexpr auto kFrameGap = 20ms;
// The label reply gives the length in a single byte, so this must stay below 256.
constexpr size_t kMaxLabel = 250;

// High byte first: 0x12, 0x34 give 0x1234. The caller makes sure that byte i + 1 exists.
uint16_t Word(const Bytes& f, size_t i)
{
    return static_cast<uint16_t>(f[i] << 8 | f[i + 1]);
}

void PutWord(Bytes& f, uint16_t v)
{
    f.push_back(static_cast<uint8_t>(v >> 8));
    f.push_back(static_cast<uint8_t>(v & 0xFF));
}

uint16_t ByteSum(const Bytes& f, size_t count)
{
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += f[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

// Appends the sum low byte first, the reverse of PutWord: 01 7B AA add up to 0x0126 and are
// followed by 26 01.
void PutSum(Bytes& f)
{
    uint16_t sum = ByteSum(f, f.size());
    f.push_back(static_cast<uint8_t>(sum & 0xFF));
    f.push_back(static_cast<uint8_t>(sum >> 8));
}

unsigned BaudOf(speed_t s)
{
    static const std::pair<speed_t, unsigned> table[] = {
        {B1200, 1200},     {B2400, 2400},     {B4800, 4800},     {B9600, 9600},
        {B19200, 19200},   {B38400, 38400},   {B57600, 57600},   {B115200, 115200},
        {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
    };
    for (const auto& [code, baud] : table)
        if (code == s)
            return baud;
    return 0;
}

} // namespace

// The frame has 7 header, 128 payload and 2 sum bytes, 137 in all; PumpStream counts on that
// length for its line time. payload must point to at least 128 bytes.
std::vector<uint8_t> MakeStreamFrame(uint8_t slave, uint8_t sequence, const uint8_t* payload)
{
    Bytes f{slave, 0x7B, 0xAA, 0x0F, 0x55, 0xF0, sequence};
    f.insert(f.end(), payload, payload + 128);
    PutSum(f);
    return f;
}

// The Modbus CRC with the reflected polynomial 0xA001. AppendCrc puts its low byte first, which
// makes the CRC over a whole intact frame come out as 0; CrcOk tests for that.
uint16_t Crc16(const uint8_t* data, size_t len)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

void AppendCrc(Bytes& frame)
{
    uint16_t crc = Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

bool CrcOk(const Bytes& frame)
{
    return frame.size() >= 4 && Crc16(frame.data(), frame.size()) == 0;
}

// Counts start, data, parity and stop bits: 8-E-1 is 1 + 8 + 1 + 1 = 11. A format not listed gives
// nullopt; a baud of 0 is accepted and turns the line timing off.
std::optional<Pacing> Pacing::FromFormat(unsigned baud, const std::string& format)
{
    Pacing p;
    p.baud = baud;
    if (format == "8-N-2" || format == "8-E-1" || format == "8-O-1")
        p.bitsPerChar = 11;
    else if (format == "8-N-1")
        p.bitsPerChar = 10;
    else
        return std::nullopt;
    return p;
}

std::chrono::nanoseconds Pacing::CharTime() const
{
    if (baud == 0)
        return 0ns;
    return std::chrono::nanoseconds(1'000'000'000LL * bitsPerChar / baud);
}

// The pause between frames is 3.5 characters up to 19200 baud and a fixed 1.75 ms above. At 9600
// baud and 11 bits a character takes 1145833 ns, so the pause is about 4.01 ms.
std::chrono::nanoseconds Pacing::Silence() const
{
    if (baud == 0)
        return 0ns;
    if (baud > 19200)
        return 1750us;
    return CharTime() * 7 / 2;
}

// count is the number of hits left: 0 is off, and a negative count does not run out. With a period
// above 1 only each period-th call hits, so a fresh knob with count 2 and period 3 hits on calls 3
// and 6 and is then off.
bool DriveSim::Knob::Take()
{
    if (count == 0)
        return false;
    if (period > 1 && ++seen % period != 0)
        return false;
    if (count > 0)
        --count;
    return true;
}

DriveSim::DriveSim()
{
    m_label = Bytes{'K', 'V', '6', '2', '0', 'R'};
}

DriveSim::~DriveSim()
{
    Stop();
}

// Can be called while running: it stops first and begins with empty buffers and no stream, while
// registers, behaviours and the request log stay. The state is reset before the thread exists, so
// the thread cannot see an old m_quit.
bool DriveSim::Start()
{
    Stop();
    if (!m_pty.Open())
        return false;
    // Run reads the pipe until nothing is left, which would hang on a blocking one, and Wake must
    // not stall when it is full.
    if (::pipe2(m_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_pty.CloseMaster();
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_quit = false;
        m_in.clear();
        m_out.clear();
        m_streaming = false;
        m_lineFree = Clock::now();
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

void DriveSim::Stop()
{
    if (m_thread.joinable()) {
        {
            // The lock is let go before the join, since Run needs it to see m_quit; holding it on
            // would deadlock.
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        Wake();
        m_thread.join();
    }
    // Closed only after the join, because the thread polls the pipe. The -1 lets a second Stop
    // skip it and turns Wake into a no-op.
    for (int& fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    m_pty.CloseMaster();
    std::lock_guard lock(m_mutex);
    m_streaming = false;
}

bool DriveSim::IsRunning() const
{
    return m_thread.joinable();
}

std::string DriveSim::SlavePath() const
{
    return m_pty.SlavePath();
}

void DriveSim::Wake()
{
    if (m_wakePipe[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wakePipe[1], &c, 1);
    }
}

// --- Identity and line ---------------------------------------------------------------------

void DriveSim::SetSlaveAddress(uint8_t address)
{
    std::lock_guard lock(m_mutex);
    m_slave = address;
}

uint8_t DriveSim::SlaveAddress() const
{
    std::lock_guard lock(m_mutex);
    return m_slave;
}

void DriveSim::SetLabel(const Bytes& label)
{
    std::lock_guard lock(m_mutex);
    m_label.assign(label.begin(), label.begin() + static_cast<long>(std::min(label.size(), kMaxLabel)));
}

void DriveSim::SetLabel(const std::string& label)
{
    SetLabel(Bytes(label.begin(), label.end()));
}

void DriveSim::SetLowWordFirst(bool lowWordFirst)
{
    // Stored registers are not rearranged; only later 32-bit accesses follow the new order, so
    // this belongs before any seeding.
    std::lock_guard lock(m_mutex);
    m_lowWordFirst = lowWordFirst;
}

bool DriveSim::LowWordFirst() const
{
    std::lock_guard lock(m_mutex);
    return m_lowWordFirst;
}

void DriveSim::SetPacing(const Pacing& pacing)
{
    {
        std::lock_guard lock(m_mutex);
        m_pacing = pacing;
    }
    Wake();
}

std::optional<LineSettings> DriveSim::ConfiguredLine() const
{
    // On Linux the master of a pty reports the termios of its slave.
    termios tio{};
    if (!m_pty.IsOpen() || ::tcgetattr(m_pty.MasterFd(), &tio) != 0)
        return std::nullopt;
    sim::LineSettings s;
    s.baud = BaudOf(cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    s.parity = (tio.c_cflag & PARENB) ? ((tio.c_cflag & PARODD) ? 'O' : 'E') : 'N';
    s.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    s.cflag = tio.c_cflag;
    return s;
}

// --- Registers -------------------------------------------------------------------------------

void DriveSim::SetRegister(uint16_t address, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    m_regs[address] = value;
}

std::optional<uint16_t> DriveSim::GetRegister(uint16_t address) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_regs.find(address);
    if (it == m_regs.end())
        return std::nullopt;
    return it->second;
}

// Uses address and address + 1, wrapping from 0xFFFF to 0. 0x00012345 is stored as 0x0001, 0x2345,
// or as 0x2345, 0x0001 with the low word first.
void DriveSim::SetRegister32(uint16_t address, uint32_t value)
{
    std::lock_guard lock(m_mutex);
    auto hi = static_cast<uint16_t>(value >> 16), lo = static_cast<uint16_t>(value & 0xFFFF);
    m_regs[address] = m_lowWordFirst ? lo : hi;
    m_regs[static_cast<uint16_t>(address + 1)] = m_lowWordFirst ? hi : lo;
}

std::optional<uint32_t> DriveSim::GetRegister32(uint16_t address) const
{
    std::lock_guard lock(m_mutex);
    auto a = m_regs.find(address), b = m_regs.find(static_cast<uint16_t>(address + 1));
    if (a == m_regs.end() || b == m_regs.end())
        return std::nullopt;
    uint32_t first = a->second, second = b->second;
    return m_lowWordFirst ? (second << 16 | first) : (first << 16 | second);
}

void DriveSim::UnmapRegister(uint16_t address)
{
    std::lock_guard lock(m_mutex);
    m_regs.erase(address);
}

size_t DriveSim::MappedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_regs.size();
}

const std::vector<StatusRegister>& StatusRegisterTable()
{
    static const std::vector<StatusRegister> table = [] {
        std::vector<StatusRegister> t = {
            {0x0100, 2000, false},            // identity word; hundreds digit 0: no pole identification due
            {0x0200, 10203, false},           // product (firmware) version
            {0x0202, 0, true},                // non-standard version
            {DriveSim::kRegAccess, 0, false}, // factory access locked
            {0x0501, 0, false},               // factory restore command
            {0x052A, 0, false},               // fault history control
            {0x0902, 0, false},               // torque (P0902)
            {0x0904, 0, false},               // speed (P0904)
            {0x0922, 0, true},                // position (P0934, 32-bit)
            {0x1A00, 0, false},               // self-tuning mode
        };
        for (uint16_t a = 0x2002; a <= 0x2006; ++a)
            t.push_back({a, 0, false});                    // emergency stop, fault reset, restart, save
        t.push_back({DriveSim::kRegState, 0x1000, false}); // bits 12-13 = 1: ready
        t.push_back({0x303C, 0x0014, false}); // capabilities: four 32-bit scope channels, frequency response
        t.push_back({DriveSim::kRegFault, 0, true}); // no fault
        t.push_back({0x3044, 1, false});             // pole identification done
        for (uint16_t a = 0x3107; a <= 0x311A; ++a)
            t.push_back({a, a == 0x3109 ? 10000u : 0u, false}); // scope set-up and state; 0x3109 sampling Hz
        for (uint16_t a = 0xFF00; a < 0xFF40; ++a)
            t.push_back({a, 0, false}); // fault history records
        return t;
    }();
    return table;
}

void DriveSim::SeedStatusRegisters()
{
    for (const StatusRegister& r : StatusRegisterTable()) {
        if (r.wide)
            SetRegister32(r.address, r.value);
        else
            SetRegister(r.address, static_cast<uint16_t>(r.value));
    }
}

bool ReadModelParameters(const std::string& path, std::vector<ModelParameter>& rows, std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when the open fails, and it must be closed; the
        // message belongs to the handle, so it is copied first.
        std::string text = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return fail(text);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select NUM, Address, Width, DefaultValue from parameter", -1, &st, nullptr) !=
        SQLITE_OK) {
        std::string text = path + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return fail(text);
    }
    // The caller's old rows go here, so a failure while stepping leaves the rows read so far.
    rows.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* num = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // A width other than 16 counts as 32, and a default with a fraction is cut toward zero:
        // 12.7 becomes 12.
        rows.push_back({num ? num : "?", static_cast<uint16_t>(sqlite3_column_int64(st, 1)),
                        sqlite3_column_int(st, 2) == 16 ? 16 : 32,
                        static_cast<int64_t>(std::trunc(sqlite3_column_double(st, 3)))});
    }
    std::string text = rc == SQLITE_DONE ? std::string() : path + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!text.empty())
        return fail(text);
    return true;
}

// Reads all rows first, so an unreadable database returns -1 with no register changed. The later
// row wins a shared register: with a 32-bit row A at 0x0100 and then a 16-bit row B at 0x0101, the
// list gets "B overlaps A" and 0x0101 ends with B's value.
int DriveSim::SeedFromModelDatabase(const std::string& path, std::string* error,
                                    std::vector<std::string>* overlaps)
{
    std::vector<ModelParameter> rows;
    if (!ReadModelParameters(path, rows, error))
        return -1;
    std::map<uint16_t, std::string> owner; // register -> code that claimed it
    for (const ModelParameter& p : rows) {
        for (int i = 0; i < (p.width == 16 ? 1 : 2); ++i) {
            auto [it, fresh] = owner.emplace(static_cast<uint16_t>(p.address + i), p.code);
            if (!fresh && overlaps)
                overlaps->push_back(p.code + " overlaps " + it->second);
            it->second = p.code;
        }
        // The mask keeps the two's complement of a negative default: -1 is stored as 0xFFFF.
        if (p.width == 16)
            SetRegister(p.address, static_cast<uint16_t>(p.raw & 0xFFFF));
        else
            SetRegister32(p.address, static_cast<uint32_t>(p.raw & 0xFFFFFFFF));
    }
    return static_cast<int>(rows.size());
}

void DriveSim::EnableMotion()
{
    std::lock_guard lock(m_mutex);
    m_motion.Seed(m_regs, m_lowWordFirst);
    m_motionOn = true;
}

void DriveSim::ScheduleMotion(MotionModel::Strike what, std::chrono::milliseconds delay)
{
    {
        std::lock_guard lock(m_mutex);
        m_motion.Schedule(what, Clock::now() + delay);
    }
    // The thread may be asleep on a later deadline; the wake makes it work out a new one. It comes
    // after the lock is released, so the thread can take the lock at once.
    Wake();
}

int32_t DriveSim::Position() const
{
    auto p = GetRegister32(0x0924);
    return p ? static_cast<int32_t>(*p) : 0;
}

void DriveSim::SetAccessCode(std::optional<uint16_t> code)
{
    std::lock_guard lock(m_mutex);
    m_accessCode = code;
}

void DriveSim::SetSaveOutcome(std::optional<uint16_t> result, std::chrono::milliseconds delay)
{
    // With nullopt a save command gets no result and the register keeps the 1 written to it.
    // RunTimers looks the result up when the delay ends, so a change made in between still counts.
    std::lock_guard lock(m_mutex);
    m_saveResult = result;
    m_saveDelay = delay;
}

// --- Scope memory and stream -------------------------------------------------------------------

void DriveSim::SetScopeData(uint16_t page, const Bytes& data)
{
    std::lock_guard lock(m_mutex);
    m_scope[page] = data;
}

// Eight samples per frame: interval 1 at 10000 Hz gives 800 microseconds. The product needs 64
// bits, as interval 65535 makes it 524280000000. A zero in either argument gives 10 ms instead of
// a division by zero.
std::chrono::microseconds StreamFramePeriod(uint16_t interval, uint16_t frequencyHz)
{
    if (interval == 0 || frequencyHz == 0)
        return std::chrono::microseconds(10000);
    constexpr int64_t kSamplesPerFrame = 8;
    return std::chrono::microseconds(kSamplesPerFrame * interval * 1000000 / frequencyHz);
}

void DriveSim::SetStreamInterval(std::chrono::milliseconds interval)
{
    {
        std::lock_guard lock(m_mutex);
        // Once set, this overrides the interval derived from the registers for later stream starts
        // too. The floor of 1 ms keeps the stream from being due in every pass. A frame already
        // scheduled keeps its time.
        m_fixedStreamInterval = std::max<std::chrono::microseconds>(interval, 1ms);
        m_streamInterval = *m_fixedStreamInterval;
    }
    Wake();
}

void DriveSim::SetStreamPayload(std::function<void(uint32_t, uint8_t*)> generator)
{
    // PumpStream calls the generator with the lock held, so it must not wait for another thread
    // that needs this drive.
    std::lock_guard lock(m_mutex);
    m_streamPayload = std::move(generator);
}

bool DriveSim::IsStreaming() const
{
    std::lock_guard lock(m_mutex);
    return m_streaming;
}

std::chrono::microseconds DriveSim::StreamPeriod() const
{
    std::lock_guard lock(m_mutex);
    return m_streamInterval;
}

uint32_t DriveSim::StreamFramesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_streamIndex;
}

void DriveSim::SkipStreamSequence(int count)
{
    std::lock_guard lock(m_mutex);
    m_streamKnobs.skip = count;
}

void DriveSim::CorruptStreamFrames(int count)
{
    std::lock_guard lock(m_mutex);
    m_streamKnobs.corrupt = count;
}

void DriveSim::PauseStream(bool paused)
{
    {
        std::lock_guard lock(m_mutex);
        m_streamKnobs.paused = paused;
    }
    Wake();
}

void DriveSim::DropLink(bool dropped)
{
    {
        // While dropped, requests are still logged but neither carried out nor answered, and no
        // stream frames are made. What is already queued still goes out.
        std::lock_guard lock(m_mutex);
        m_streamKnobs.dropped = dropped;
    }
    Wake();
}

void DriveSim::SetStreamBackToBack(bool on)
{
    {
        std::lock_guard lock(m_mutex);
        m_streamKnobs.backToBack = on;
    }
    Wake();
}

// --- Fault knobs -----------------------------------------------------------------------------

void DriveSim::SetSilent(int count)
{
    std::lock_guard lock(m_mutex);
    m_silent.count = count;
}

void DriveSim::SetLate(std::chrono::milliseconds delay, int count, int period)
{
    // A new Knob also restarts the period count, unlike the setters that change count alone.
    std::lock_guard lock(m_mutex);
    m_lateDelay = delay;
    m_late = Knob{count, period};
}

void DriveSim::SetBadCrc(int count)
{
    std::lock_guard lock(m_mutex);
    m_badCrc.count = count;
}

void DriveSim::SetException(uint8_t code, int count)
{
    std::lock_guard lock(m_mutex);
    m_exceptionCode = code;
    m_exception.count = count;
}

void DriveSim::SetGarbage(const Bytes& prefix, int count, int period)
{
    std::lock_guard lock(m_mutex);
    m_garbageBytes = prefix;
    m_garbage = Knob{count, period};
}

void DriveSim::SetWrongSum(int count)
{
    std::lock_guard lock(m_mutex);
    m_wrongSum.count = count;
}

void DriveSim::SetWrongSync(int count)
{
    std::lock_guard lock(m_mutex);
    m_wrongSync.count = count;
}

void DriveSim::SetShortScope(int count)
{
    std::lock_guard lock(m_mutex);
    m_shortScope.count = count;
}

void DriveSim::SetRawReply(const Bytes& reply, int count)
{
    std::lock_guard lock(m_mutex);
    m_rawReply = reply;
    m_raw.count = count;
}

void DriveSim::SetAddressException(uint16_t address, uint8_t code, int count)
{
    std::lock_guard lock(m_mutex);
    m_faultAddress = address;
    m_addressExceptionCode = code;
    m_addressException.count = count;
}

uint64_t DriveSim::CharsIn() const
{
    std::lock_guard lock(m_mutex);
    return m_charsIn;
}

uint64_t DriveSim::CharsOut() const
{
    std::lock_guard lock(m_mutex);
    return m_charsOut;
}

void DriveSim::ClearFaults()
{
    // Also ends a silence that the motion model set through m_silent; the stream knobs and a
    // dropped link stay. A new Knob member has to be added to this list.
    std::lock_guard lock(m_mutex);
    for (Knob* k : {&m_addressException, &m_silent, &m_late, &m_badCrc, &m_exception, &m_garbage, &m_wrongSum,
                    &m_wrongSync, &m_shortScope, &m_raw})
        *k = Knob{};
}

// --- Request log -----------------------------------------------------------------------------

std::vector<DriveSim::Request> DriveSim::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

size_t DriveSim::RequestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_log.size();
}

void DriveSim::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_charsIn = m_charsOut = 0;
}

// Looks at the size of the log since the last ClearRequests, not at new requests. Respond runs
// under the lock, so on return the request's effect on the registers is visible, while its reply
// may still be queued.
bool DriveSim::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_logChanged.wait_for(lock, timeout, [&] { return m_log.size() >= count; });
}

// --- The thread ------------------------------------------------------------------------------

void DriveSim::Run()
{
    uint8_t buf[4096];
    // Each pass sleeps, takes in input, then runs timers, stream and output in that order, so a
    // frame that is due can leave in the pass that made it. HandleInput takes the lock itself, so
    // the lock below must come after the read loop.
    for (;;) {
        Clock::time_point deadline;
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
            deadline = NextDeadline();
        }
        auto left = std::clamp<Clock::duration>(deadline - Clock::now(), 0ns, 50ms);
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        pollfd fds[2] = {{m_pty.MasterFd(), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        int r = ::ppoll(fds, 2, &ts, nullptr);
        if (r < 0 && errno != EINTR)
            return;
        if (r > 0 && (fds[1].revents & POLLIN))
            while (::read(m_wakePipe[0], buf, sizeof buf) > 0) {
            }
        if (r > 0 && (fds[0].revents & POLLIN)) {
            for (;;) {
                ssize_t n = ::read(m_pty.MasterFd(), buf, sizeof buf);
                if (n <= 0)
                    break;
                HandleInput(buf, static_cast<size_t>(n));
            }
        }
        auto now = Clock::now();
        std::lock_guard lock(m_mutex);
        // Also the way an unknown function gets its exception reply: FrameLength cannot measure
        // it, so it waits here for the gap.
        if (!m_in.empty() && now - m_inSince >= kFrameGap) {
            Bytes frame;
            frame.swap(m_in);
            HandleFrame(frame, now);
        }
        RunTimers(now);
        PumpStream(now);
        Flush(Clock::now());
    }
}

void DriveSim::AddBehaviour(std::shared_ptr<DriveBehaviour> behaviour)
{
    if (!behaviour)
        return;
    // The order of adding matters: the first behaviour to serve a block request ends the search.
    std::lock_guard lock(m_mutex);
    m_behaviours.push_back(std::move(behaviour));
    Wake();
}

// Every source of timed work needs its entry here, or it may be noticed up to 50 ms late. The
// front of m_out is enough, as Enqueue keeps the due times in rising order.
Clock::time_point DriveSim::NextDeadline() const
{
    auto next = Clock::now() + 50ms;
    if (!m_out.empty())
        next = std::min(next, m_out.front().due);
    if (m_streaming)
        next = std::min(next, m_nextStream);
    if (m_saveDue)
        next = std::min(next, *m_saveDue);
    for (auto& b : m_behaviours)
        if (auto due = b->NextDeadline())
            next = std::min(next, *due);
    if (m_live)
        next = std::min(next, m_nextLive);
    if (!m_in.empty())
        next = std::min(next, m_inSince + kFrameGap);
    if (m_motionOn)
        if (auto due = m_motion.NextDue())
            next = std::min(next, *due);
    return next;
}

// One read may bring part of a frame or several frames, so whole ones are cut off the front until
// none is left. m_inSince moves with each chunk, so the gap counts from the last bytes received.
void DriveSim::HandleInput(const uint8_t* data, size_t len)
{
    auto now = Clock::now();
    std::lock_guard lock(m_mutex);
    m_charsIn += len;
    m_in.insert(m_in.end(), data, data + len);
    m_inSince = now;
    for (;;) {
        size_t need = FrameLength(m_in);
        if (need == 0 || m_in.size() < need)
            break;
        Bytes frame(m_in.begin(), m_in.begin() + static_cast<long>(need));
        m_in.erase(m_in.begin(), m_in.begin() + static_cast<long>(need));
        bool ok = CrcOk(frame);
        HandleFrame(frame, now);
        if (!ok) {
            // Out of step with the master: what follows belongs to the broken frame.
            m_in.clear();
            break;
        }
    }
}

// 0 means that the length is not known yet or the function is unknown. Function 0x10 has 7 bytes
// up to and including the byte count, then the data and 2 CRC bytes: two registers make 9 + 4 =
// 13.
size_t DriveSim::FrameLength(const Bytes& buf) const
{
    if (buf.size() < 2)
        return 0;
    switch (buf[1]) {
    case 0x03:
    case 0x06:
    case 0x45:
    case 0x7B:
        return 8;
    case 0x10:
        return buf.size() < 7 ? 0 : 9u + buf[6];
    default:
        return 0; // taken whole after the frame gap
    }
}

void DriveSim::HandleFrame(const Bytes& frame, Clock::time_point arrived)
{
    std::chrono::nanoseconds extra{0};
    auto out = Respond(frame, arrived, extra);
    if (out)
        Schedule(std::move(*out), arrived, extra, frame.size());
}

// Same log, fault knobs and timers as on the pty, but the reply comes back at once: pacing and the
// extra delay play no part, and no stream frames are sent.
std::optional<Bytes> DriveSim::Exchange(const Bytes& request, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    RunTimers(now);
    std::chrono::nanoseconds extra{0};
    return Respond(request, now, extra);
}

// Every frame is logged, but one with a bad CRC or for another address ends before any knob is
// spent. A silent drive does not carry the request out either, so its registers stay as they were.
std::optional<Bytes> DriveSim::Respond(const Bytes& frame, Clock::time_point arrived,
                                       std::chrono::nanoseconds& extra)
{
    m_log.push_back({frame, CrcOk(frame), arrived});
    m_logChanged.notify_all();
    if (frame.size() < 4 || !CrcOk(frame))
        return std::nullopt;
    uint8_t to = frame[0];
    if (to != m_slave && to != 0)
        return std::nullopt;
    // OnWritten and WriteMultiple time their reactions from this, not from the clock.
    m_requestTime = arrived;
    if (m_motionOn) {
        m_motion.Step(m_regs, m_lowWordFirst, arrived);
        if (m_motion.TakeSilence())
            m_silent.count = kAlways;
    }
    if (m_streamKnobs.dropped || m_silent.Take())
        return std::nullopt;
    for (auto& b : m_behaviours)
        if (b->Silent(arrived))
            return std::nullopt;
    const bool scope = frame[1] == 0x7B;
    std::optional<Bytes> reply;
    const bool registerRequest = frame[1] == 0x03 || frame[1] == 0x06 || frame[1] == 0x10;
    // Only the start address is compared: with the fault on 0x0200, a read of two registers from
    // 0x01FF is answered normally.
    const bool atFaultAddress =
        registerRequest && frame.size() >= 4 && ((frame[2] << 8) | frame[3]) == m_faultAddress;
    // The first knob that hits supplies the reply and spares those after it. Answer is then not
    // called, so a request met by a raw reply or an exception is not carried out.
    if (m_raw.Take())
        reply = m_rawReply;
    else if (atFaultAddress && m_addressException.Take())
        reply = Exception(frame[1], m_addressExceptionCode);
    else if (m_exception.Take())
        reply = scope ? ScopeError(m_exceptionCode) : Exception(frame[1], m_exceptionCode);
    else
        reply = Answer(frame);
    if (!reply || to == 0)
        return std::nullopt; // broadcasts are carried out and not answered
    Bytes out = std::move(*reply);
    // Scope replies end in a byte sum, not a CRC, and do not use up this knob.
    if (!scope && out.size() >= 4 && m_badCrc.Take())
        out.back() ^= 0x5A;
    if (m_garbage.Take())
        out.insert(out.begin(), m_garbageBytes.begin(), m_garbageBytes.end());
    extra = m_late.Take() ? std::chrono::nanoseconds(m_lateDelay) : 0ns;
    return out;
}

std::optional<Bytes> DriveSim::Answer(const Bytes& f)
{
    // A frame cut by the gap may carry a known function with the wrong length.
    if (f[1] != 0x10 && FrameLength(f) != 0 && f.size() != FrameLength(f))
        return Exception(f[1], 3);
    // A shorter frame may lack byte 6, the byte count that WriteMultiple reads.
    if (f[1] == 0x10 && f.size() < 9)
        return Exception(f[1], 3);
    switch (f[1]) {
    case 0x03:
        return ReadRegisters(f);
    case 0x06:
        return WriteSingle(f);
    case 0x10:
        return WriteMultiple(f);
    case 0x45: {
        Bytes r{m_slave, 0x45, static_cast<uint8_t>(m_label.size())};
        r.insert(r.end(), m_label.begin(), m_label.end());
        AppendCrc(r);
        return r;
    }
    case 0x7B:
        return ScopeBlock(f);
    default:
        return Exception(f[1], 1);
    }
}

// The top bit marks the function as failed: 0x03 comes back as 0x83.
Bytes DriveSim::Exception(uint8_t function, uint8_t code) const
{
    Bytes r{m_slave, static_cast<uint8_t>(function | 0x80), code};
    AppendCrc(r);
    return r;
}

// Behaviours are asked first and may serve addresses that are not mapped; then come the history
// records, then the map. The limit of 125 registers keeps the byte count, at most 250, within one
// byte.
Bytes DriveSim::ReadRegisters(const Bytes& f)
{
    uint16_t start = Word(f, 2), count = Word(f, 4);
    if (count < 1 || count > 125)
        return Exception(0x03, 3);
    {
        DriveBehaviour::Memory memory{m_regs, m_scope};
        std::vector<uint16_t> words;
        for (auto& b : m_behaviours)
            if (auto served = b->ReadBlock(memory, start, count, words)) {
                if (!*served || words.size() != count)
                    return Exception(0x03, 2);
                Bytes r{m_slave, 0x03, static_cast<uint8_t>(2 * count)};
                for (uint16_t w : words)
                    PutWord(r, w);
                AppendCrc(r);
                return r;
            }
    }
    // Each history address stands for a whole record: kRegHistory + 3 with count 22 returns record
    // 3, not the 22 registers from there. Another count reads the plain registers.
    if (count == 22 && start >= kRegHistory && start < kRegHistory + 10) {
        Bytes r{m_slave, 0x03, 44};
        for (uint16_t w : m_history[static_cast<size_t>(start - kRegHistory)])
            PutWord(r, w);
        AppendCrc(r);
        return r;
    }
    for (unsigned i = 0; i < count; ++i)
        if (!IsMappedLocked(static_cast<uint16_t>(start + i)))
            return Exception(0x03, 2);
    Bytes r{m_slave, 0x03, static_cast<uint8_t>(2 * count)};
    for (unsigned i = 0; i < count; ++i)
        PutWord(r, m_regs[static_cast<uint16_t>(start + i)]);
    AppendCrc(r);
    return r;
}

// The register changes only if it is mapped and no behaviour refuses. The reply repeats the
// request, not the register, which OnWritten may have changed by then.
Bytes DriveSim::WriteSingle(const Bytes& f)
{
    uint16_t address = Word(f, 2), value = Word(f, 4);
    if (!IsMappedLocked(address))
        return Exception(0x06, 2);
    for (auto& b : m_behaviours)
        if (b->RefuseWrite(address, value))
            return Exception(0x06, 4);
    m_regs[address] = value;
    OnWritten(address, value);
    Bytes r(f.begin(), f.begin() + 6);
    AppendCrc(r);
    return r;
}

Bytes DriveSim::WriteMultiple(const Bytes& f)
{
    uint16_t start = Word(f, 2), count = Word(f, 4);
    // The lengths must agree: 2 registers need a byte count of 4 and a frame of 13 bytes. This
    // also keeps Word within the frame below.
    if (count < 1 || count > 123 || f[6] != 2 * count || f.size() != 9u + f[6])
        return Exception(0x10, 3);
    {
        DriveBehaviour::Memory memory{m_regs, m_scope};
        std::vector<uint16_t> words;
        for (unsigned i = 0; i < count; ++i)
            words.push_back(Word(f, 7 + 2 * i));
        // A served block belongs to that behaviour: it is not stored in m_regs here and OnWritten
        // is not called for it.
        for (auto& b : m_behaviours)
            if (auto served = b->WriteBlock(memory, start, words, m_requestTime)) {
                if (!*served)
                    return Exception(0x10, 2);
                Bytes r(f.begin(), f.begin() + 6);
                AppendCrc(r);
                return r;
            }
    }
    // Both checks run over all words before the first store, so a refused request leaves the
    // registers as they were.
    for (unsigned i = 0; i < count; ++i)
        if (!IsMappedLocked(static_cast<uint16_t>(start + i)))
            return Exception(0x10, 2);
    for (unsigned i = 0; i < count; ++i)
        for (auto& b : m_behaviours)
            if (b->RefuseWrite(static_cast<uint16_t>(start + i), Word(f, 7 + 2 * i)))
                return Exception(0x10, 4);
    // Each word is stored and acted on before the next, so a command register reacts while the
    // registers behind it in the same request still hold their old values.
    for (unsigned i = 0; i < count; ++i) {
        auto a = static_cast<uint16_t>(start + i);
        m_regs[a] = Word(f, 7 + 2 * i);
        OnWritten(a, m_regs[a]);
    }
    Bytes r(f.begin(), f.begin() + 6);
    AppendCrc(r);
    return r;
}

Bytes DriveSim::ScopeBlock(const Bytes& f)
{
    if (f[2] != 0xAD || f[5] != 0x40)
        return ScopeError(1);
    // Low byte first, unlike the register requests: 02 01 is block 258. The reply carries only the
    // low byte of the number, here 2.
    auto block = static_cast<uint16_t>(f[3] | f[4] << 8);
    auto pageIt = m_regs.find(kRegScopePage);
    uint16_t page = pageIt == m_regs.end() ? 0 : pageIt->second;
    for (auto& b : m_behaviours)
        if (b->FailScopeBlock(page, block))
            return ScopeError(4);
    Bytes data(128, 0);
    if (auto it = m_scope.find(page); it != m_scope.end()) {
        size_t from = size_t{block} * 128;
        for (size_t i = 0; i < 128 && from + i < it->second.size(); ++i)
            data[i] = it->second[from + i];
    }
    if (m_shortScope.Take()) {
        // A reply the master's receiver cuts as a short frame (9 bytes).
        Bytes r{m_slave, 0x03, 0x04, data[0], data[1], data[2], data[3]};
        AppendCrc(r);
        return r;
    }
    Bytes r{m_slave, 0x7B, 0xAA, 0x0F, 0x55, 0xF0, static_cast<uint8_t>(block & 0xFF)};
    // Changed before the sum is made, so the sum still matches and only the sync bytes are wrong.
    if (m_wrongSync.Take())
        r[5] = 0xF1;
    r.insert(r.end(), data.begin(), data.end());
    PutSum(r);
    // Byte 135 is the low byte of the sum, after 7 header and 128 data bytes.
    if (m_wrongSum.Take())
        r[135] ^= 0x01;
    return r;
}

Bytes DriveSim::ScopeError(uint16_t code) const
{
    Bytes r{m_slave, 0xFB, 0xAA, 0x0F, 0x55, 0xF0};
    PutWord(r, code);
    PutSum(r);
    return r;
}

// Runs after the value is in the map. The behaviours and the motion model are given the value as
// written, even if a case here has since replaced the register's content.
void DriveSim::OnWritten(uint16_t address, uint16_t value)
{
    const auto now = m_requestTime;
    switch (address) {
    case kRegScopeCommand:
        if (value == 1) {
            auto type = m_regs.find(kRegScopeType);
            if (type != m_regs.end() && type->second == 10) {
                m_regs[kRegScopeState] = 2; // the capture is complete at once
            } else if (!m_streaming) {
                // A start while the stream runs changes nothing. The first frame comes one
                // interval after the request, and m_streamIndex goes on from its last value.
                m_streaming = true;
                const auto reg = [this](uint16_t a) {
                    const auto it = m_regs.find(a);
                    return it == m_regs.end() ? uint16_t(0) : it->second;
                };
                m_streamInterval = m_fixedStreamInterval ? *m_fixedStreamInterval
                                                         : StreamFramePeriod(reg(0x310B), reg(0x3109));
                m_nextStream = now + m_streamInterval;
            }
        } else {
            m_streaming = false;
            m_regs[kRegScopeState] = 0;
        }
        break;
    case kRegAccess:
        // The register keeps the outcome, not the code: with code 1234 set, writing 1234 leaves 1
        // and writing 1 leaves 0. Without a code, a nonzero value leaves 1.
        m_regs[kRegAccess] = (m_accessCode ? value == *m_accessCode : value != 0) ? 1 : 0;
        break;
    case kRegHistoryControl:
        // Bit 1 erases the history only with access unlocked and is then cleared, so 0x0003
        // becomes 0x0001; while locked, the value stays as written.
        if ((value & 0x0002) && m_regs[kRegAccess] == 1) {
            m_history = {};
            m_regs[kRegHistoryControl] = static_cast<uint16_t>(value & ~0x0002);
        }
        break;
    case kRegSave:
        // RunTimers writes the result later. Another save command before that starts the delay
        // again.
        if (value == 1 && m_saveResult)
            m_saveDue = now + m_saveDelay;
        break;
    case kRegFaultReset:
        if (value == 1) {
            m_regs[kRegFault] = 0;
            m_regs[static_cast<uint16_t>(kRegFault + 1)] = 0;
            // Only the value 3 in bits 12-13 is changed, to 1: 0x3014 becomes 0x1014.
            if (auto s = m_regs.find(kRegState); s != m_regs.end() && (s->second & 0x3000) == 0x3000)
                s->second = static_cast<uint16_t>((s->second & ~0x3000) | 0x1000);
            m_regs[kRegFaultReset] = 0;
        }
        break;
    default:
        break;
    }
    // After the built-in reactions, so that a behaviour can take a register over.
    if (!m_behaviours.empty()) {
        DriveBehaviour::Memory memory{m_regs, m_scope};
        for (auto& b : m_behaviours)
            b->OnWritten(memory, address, value, now);
    }
    if (m_motionOn)
        m_motion.OnWritten(m_regs, m_lowWordFirst, address, value, now);
}

// A pty delivers bytes at once, so with pacing the line time is added, and due is when the reply's
// last byte would have arrived. At 9600 baud and 10 bits, an 8-byte request, the silence and a
// 7-byte reply on an idle line take 8.33 + 3.65 + 7.29 = 19.27 ms.
void DriveSim::Schedule(Bytes bytes, Clock::time_point arrived, std::chrono::nanoseconds extra,
                        size_t requestChars)
{
    Clock::time_point due = arrived + extra;
    if (m_pacing.baud != 0) {
        auto ch = m_pacing.CharTime(), gap = m_pacing.Silence();
        auto requestEnd = std::max(arrived, m_lineFree + gap) + ch * static_cast<long>(requestChars);
        due = requestEnd + gap + extra + ch * static_cast<long>(bytes.size());
        // Behind a reply still on the line (a late one), this one follows it after the silence.
        if (!m_out.empty())
            due = std::max(due, m_lineFree + gap + ch * static_cast<long>(bytes.size()));
    }
    Enqueue(std::move(bytes), due);
}

void DriveSim::Enqueue(Bytes bytes, Clock::time_point due)
{
    // One line, one drive working through its requests in turn: nothing overtakes a late reply.
    if (!m_out.empty())
        due = std::max(due, m_out.back().due);
    // Due times in m_out must not fall, since Flush and NextDeadline look at the front only.
    due = std::max(due, m_lineFree);
    m_lineFree = due;
    m_out.push_back(Pending{due, std::move(bytes)});
}

void DriveSim::SetHistoryRecord(int index, const std::array<uint16_t, 22>& words)
{
    std::lock_guard lock(m_mutex);
    // An index outside 0 to 9 is ignored here and reads back as zeros in HistoryRecord.
    if (index >= 0 && index < 10)
        m_history[static_cast<size_t>(index)] = words;
}

std::array<uint16_t, 22> DriveSim::HistoryRecord(int index) const
{
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < 10 ? m_history[static_cast<size_t>(index)] : std::array<uint16_t, 22>{};
}

void DriveSim::SetLiveStatus(bool on, std::chrono::milliseconds period)
{
    {
        std::lock_guard lock(m_mutex);
        m_live = on;
        // A period of 0 would make the update due in every pass and keep the thread from sleeping.
        m_livePeriod = std::max(period, std::chrono::milliseconds(1));
        m_nextLive = Clock::now();
    }
    Wake();
}

bool DriveSim::IsLiveStatus() const
{
    std::lock_guard lock(m_mutex);
    return m_live;
}

void DriveSim::MoveLiveStatus()
{
    const double t = m_liveTick++ * 0.1;
    // The double cast keeps the two's complement: -300 becomes 0xFED4.
    auto s16 = [](double v) { return static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))); };
    m_regs[0x0902] = s16(300 * std::sin(t));            // torque, 0.1 %
    m_regs[0x0904] = s16(1500 + 200 * std::sin(t / 2)); // speed, rpm
    m_regs[0x0906] = s16(3110 + 15 * std::cos(t * 3));  // bus voltage, 0.1 V
    // m_liveTick has already moved on by one. Ticks 5 to 9 give 0x0003, ticks 10 to 14 give
    // 0x0005.
    m_regs[0x0912] = static_cast<uint16_t>(1u << (m_liveTick / 5 % 8) | 0x0001);
    m_regs[0x0914] = static_cast<uint16_t>((m_liveTick / 10) & 0x0007);
    m_regs[0x1700] = s16(1000 + 20 * std::sin(t));
    m_regs[0x1702] = s16(150 + 10 * std::cos(t));
}

// The live values come after the behaviours, so where both write a register, such as 0x0912, the
// live one stands. A timer fires once per call, however long it is overdue, and registers set here
// do not go through OnWritten.
void DriveSim::RunTimers(Clock::time_point now)
{
    if (!m_behaviours.empty()) {
        DriveBehaviour::Memory memory{m_regs, m_scope};
        for (auto& b : m_behaviours)
            if (auto due = b->NextDeadline(); due && now >= *due)
                b->OnTimer(memory, now);
    }
    if (m_motionOn) {
        m_motion.Step(m_regs, m_lowWordFirst, now);
        if (m_motion.TakeSilence())
            m_silent.count = kAlways;
    }
    if (m_live && now >= m_nextLive) {
        MoveLiveStatus();
        m_nextLive = now + m_livePeriod;
    }
    if (m_saveDue && now >= *m_saveDue) {
        m_saveDue.reset();
        if (m_saveResult)
            m_regs[kRegSave] = *m_saveResult;
    }
}

void DriveSim::PumpStream(Clock::time_point now)
{
    if (!m_streaming || now < m_nextStream)
        return;
    // The schedule moves on but the index does not, so a pause leaves no gap in the sequence.
    if (m_streamKnobs.paused || m_streamKnobs.dropped) {
        m_nextStream = now + m_streamInterval;
        return;
    }
    m_streamIndex += m_streamKnobs.TakeSkip();
    uint8_t payload[128] = {};
    if (m_streamPayload) {
        m_streamPayload(m_streamIndex, payload);
    } else {
        // Four channels of eight 32-bit little-endian samples: ramps of different slopes.
        for (uint32_t k = 0; k < 4; ++k)
            for (uint32_t j = 0; j < 8; ++j) {
                // For frame 2, channel 1, sample 3 this is (16 + 3) * 2 = 38, stored in bytes 44
                // to 47.
                uint32_t v = (m_streamIndex * 8 + j) * (k + 1);
                for (int b = 0; b < 4; ++b)
                    payload[32 * k + 4 * j + b] = static_cast<uint8_t>(v >> (8 * b));
            }
    }
    Bytes r = MakeStreamFrame(m_slave, static_cast<uint8_t>(m_streamIndex & 0xFF), payload);
    m_streamKnobs.Shape(r);
    ++m_streamIndex;
    Clock::time_point due = now;
    const bool backToBack = m_streamKnobs.backToBack && m_pacing.baud != 0;
    if (m_pacing.baud != 0) {
        // The silence is left out only if the last thing queued was a stream frame; a reply in
        // between moves m_lineFree, and the pause comes back.
        const bool follows = backToBack && m_lineFree == m_streamKnobs.lastFrameDone;
        due = std::max(now, m_lineFree + (follows ? Clock::duration(0) : m_pacing.Silence())) +
              m_pacing.CharTime() * 137;
    }
    // The same value that Enqueue will put in m_lineFree; the comparison above relies on that in
    // the next call.
    m_streamKnobs.lastFrameDone = std::max(due, m_lineFree);
    if (backToBack) {
        // The next frame is made when this one has left the line: one frame ahead at most, so a
        // reply never waits behind a growing queue of frames.
        m_nextStream = m_streamKnobs.lastFrameDone;
    } else {
        // Counted from the planned time, not from now, so late passes do not slow the stream:
        // planned at 100 ms with an interval of 10 and run at 103, the next is due at 110.
        m_nextStream += m_streamInterval;
        if (m_nextStream < now)
            m_nextStream = now + m_streamInterval; // fell behind: no burst to catch up
    }
    Enqueue(std::move(r), due);
}

// Stops at the first entry not yet due. A frame is written in one go at its due time, and
// m_charsOut counts only what the pty took.
void DriveSim::Flush(Clock::time_point now)
{
    while (!m_out.empty() && m_out.front().due <= now) {
        const Bytes& b = m_out.front().bytes;
        size_t done = 0;
        // A line does not wait for its receiver: what the pty cannot take is lost.
        while (done < b.size()) {
            ssize_t n = ::write(m_pty.MasterFd(), b.data() + done, b.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                m_charsOut += static_cast<uint64_t>(n);
            } else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        m_out.erase(m_out.begin());
    }
}

} // namespace sim
