/*
 * Stands in for a drive link in tests by answering register requests from memory, with no serial
 * port. Requests pass through Tick, which moves the clock and runs the timers, and are logged
 * before any failure is applied, so tests can also see the attempts that failed. What is left goes
 * to the host object, which holds the registers and the added behaviours. FakeSlaveLine puts
 * several such drives behind slave addresses and gathers their requests into one list of calls.
 * One mutex in each object guards its state, so a test may inspect it while another thread uses
 * the link.
 */
#include "support/FakeDriveLink.h"

#include "platform/Sync.h"

#include <algorithm>

namespace testsupport {

FakeDriveLink::FakeDriveLink() : m_now(Clock::now()) {}

void FakeDriveLink::SetRegister(uint16_t address, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    m_host.Regs()[address] = value;
}

// With the low word first, 0x00012345 puts 0x2345 at reg and 0x0001 at the next address. The
// address is cut to 16 bits, so the word after 0xFFFF lands at 0.
void FakeDriveLink::Set32(UINT reg, UINT value, bool lowWordFirst)
{
    std::lock_guard lock(m_mutex);
    const auto lo = uint16_t(value & 0xFFFF), hi = uint16_t(value >> 16);
    m_host.Regs()[uint16_t(reg)] = lowWordFirst ? lo : hi;
    m_host.Regs()[uint16_t(reg + 1)] = lowWordFirst ? hi : lo;
}

std::optional<uint16_t> FakeDriveLink::GetRegister(uint16_t address) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_host.Regs().find(address);
    // An address that is not mapped gives nullopt, which keeps it apart from a register holding 0.
    return it == m_host.Regs().end() ? std::nullopt : std::optional(it->second);
}

void FakeDriveLink::Unmap(UINT reg)
{
    std::lock_guard lock(m_mutex);
    m_host.Regs().erase(uint16_t(reg));
}

void FakeDriveLink::ClearRegisters()
{
    std::lock_guard lock(m_mutex);
    m_host.Regs().clear();
}

void FakeDriveLink::AddBehaviour(std::shared_ptr<sim::DriveBehaviour> behaviour)
{
    std::lock_guard lock(m_mutex);
    m_host.Add(std::move(behaviour));
}

void FakeDriveLink::SeedScopeRegisters()
{
    std::lock_guard lock(m_mutex);
    auto& regs = m_host.Regs();
    regs[0x303C] = 0x0014;
    for (uint16_t a = 0x3107; a <= 0x311A; ++a)
        regs[a] = 0;
    // Has to follow the loop, which has just zeroed this address too.
    regs[0x3109] = 8000;
}

void FakeDriveLink::SeedReadyDrive()
{
    std::lock_guard lock(m_mutex);
    auto& regs = m_host.Regs();
    regs[0x2028] = 0x1000;
    regs[0x2002] = 0;
    regs[0x0011] = 3000;
}

void FakeDriveLink::SetDead(bool dead)
{
    std::lock_guard lock(m_mutex);
    // A dead drive still logs requests and runs its clock and timers; only the answers fail.
    m_dead = dead;
}

void FakeDriveLink::MapOnWrite(bool on)
{
    std::lock_guard lock(m_mutex);
    m_mapOnWrite = on;
}

void FakeDriveLink::FailRead(UINT reg)
{
    std::lock_guard lock(m_mutex);
    // Matched against the first address of a read. A block that merely passes over this register
    // is not affected.
    m_failRead.insert(reg);
}

void FakeDriveLink::ScriptReads(UINT reg, std::vector<std::optional<UINT>> replies)
{
    std::lock_guard lock(m_mutex);
    auto& q = m_script[reg];
    // Replies queue up behind those already there, and each single-value read at reg takes one.
    // With 5, nullopt, 7 the first read gives 5, the second fails and the third gives 7; after
    // that reads come from the registers again.
    q.insert(q.end(), replies.begin(), replies.end());
}

void FakeDriveLink::ClearScript()
{
    std::lock_guard lock(m_mutex);
    m_failRead.clear();
    m_script.clear();
    // The write failure is lifted here as well, not only the scripted reads.
    m_failWrite = kNoRegister;
}

void FakeDriveLink::UseSteppedClock(std::chrono::milliseconds step)
{
    std::lock_guard lock(m_mutex);
    m_stepped = true;
    m_step = step;
    // Stepped time starts from the real time of this call and from then on moves only with
    // requests and Advance.
    m_now = Clock::now();
}

void FakeDriveLink::Advance(std::chrono::milliseconds by)
{
    std::lock_guard lock(m_mutex);
    // Moves the time only. Timers that become due run with the next request, in Tick.
    m_now += by;
}

FakeDriveLink::Clock::time_point FakeDriveLink::Now() const
{
    std::lock_guard lock(m_mutex);
    return m_stepped ? m_now : Clock::now();
}

std::vector<sim::DecodedRequest> FakeDriveLink::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void FakeDriveLink::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    // Both lists are emptied, the raw requests and the successful single writes that Log and Count
    // use.
    m_log.clear();
    m_writes.clear();
}

std::vector<FakeDriveLink::Write> FakeDriveLink::Log() const
{
    std::lock_guard lock(m_mutex);
    // Holds the register writes of 16 or 32 bits that succeeded. Block writes and failed ones
    // appear only in Requests.
    return m_writes;
}

int FakeDriveLink::Count(UINT reg, UINT value) const
{
    std::lock_guard lock(m_mutex);
    // The value must match exactly as logged: cut to 16 bits for a 16-bit write, whole for a
    // 32-bit one.
    return int(std::count(m_writes.begin(), m_writes.end(), Write{reg, value}));
}

int FakeDriveLink::Reads(UINT reg) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_log.begin(), m_log.end(), [reg](const sim::DecodedRequest& r) {
        // Only the start address is compared, and failed reads count too.
        return r.function == 0x03 && r.address == reg;
    }));
}

int FakeDriveLink::ReadCount() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_log.begin(), m_log.end(),
                             [](const sim::DecodedRequest& r) { return r.function == 0x03; }));
}

std::vector<UINT> FakeDriveLink::ReadAddresses() const
{
    std::lock_guard lock(m_mutex);
    std::vector<UINT> out;
    for (const auto& r : m_log)
        if (r.function == 0x03)
            out.push_back(r.address);
    return out;
}

// Called with the mutex held. On the stepped clock each request costs one step, so with a step of
// 10 ms three requests move the time by 30 ms. The step comes before the timers, so a timer that
// falls due within it has run before the request is answered.
FakeDriveLink::Clock::time_point FakeDriveLink::Tick()
{
    Clock::time_point now = Clock::now();
    if (m_stepped) {
        m_now += m_step;
        now = m_now;
    }
    m_host.RunTimers(now);
    return now;
}

bool FakeDriveLink::WriteWords(const std::vector<uint16_t>& words, uint16_t reg, uint8_t function, UINT value)
{
    std::lock_guard lock(m_mutex);
    const auto now = Tick();
    sim::DecodedRequest r;
    r.function = function;
    r.address = reg;
    r.count = static_cast<uint16_t>(words.size());
    r.values = words;
    // Logged before the checks below, so a write that fails still shows in Requests.
    m_log.push_back(r);
    // The order matters: a dead drive or a failing register ends the test here, and the host's
    // registers and behaviours never see the write.
    if (m_dead || m_failWrite == reg || !m_host.Write(reg, words, now, m_mapOnWrite))
        return false;
    m_writes.emplace_back(reg, value);
    return true;
}

bool FakeDriveLink::ReadWords(uint16_t reg, size_t count, bool lowWordFirst, std::vector<uint16_t>& words)
{
    std::lock_guard lock(m_mutex);
    Tick();
    sim::DecodedRequest r;
    r.function = 0x03;
    r.address = reg;
    r.count = static_cast<uint16_t>(count);
    m_log.push_back(r);
    // Comes before the script, so a read that fails here does not use up a scripted reply.
    if (m_dead || m_failRead.count(reg))
        return false;
    if (auto it = m_script.find(reg); it != m_script.end() && !it->second.empty()) {
        const std::optional<UINT> reply = it->second.front();
        it->second.pop_front();
        if (!reply)
            return false;
        // A scripted reply is a plain value. It is split in the word order the caller asked for,
        // so that ReadReg32 puts the same value together again; a read of one register gets the
        // low word.
        const auto lo = uint16_t(*reply & 0xFFFF), hi = uint16_t(*reply >> 16);
        words = count == 1 ? std::vector<uint16_t>{lo}
                           : (lowWordFirst ? std::vector<uint16_t>{lo, hi} : std::vector<uint16_t>{hi, lo});
        return true;
    }
    return m_host.Read(reg, count, words);
}

bool FakeDriveLink::WriteBlockWords(UINT start, const std::vector<uint16_t>& wire)
{
    std::lock_guard lock(m_mutex);
    const auto now = Tick();
    sim::DecodedRequest r;
    r.function = 0x10;
    r.address = static_cast<uint16_t>(start);
    r.count = static_cast<uint16_t>(wire.size());
    r.values = wire;
    m_log.push_back(r);
    // One Modbus request can write at most 123 registers. An empty or longer block is logged but
    // does not reach the host.
    if (m_dead || m_failWrite == start || wire.empty() || wire.size() > 123)
        return false;
    return m_host.WriteBlock(static_cast<uint16_t>(start), wire, now, m_mapOnWrite);
}

BOOL FakeDriveLink::WriteRegisters(UINT start, int count, const WORD* words)
{
    if (count < 1 || !words)
        return FALSE;
    std::vector<uint16_t> wire;
    // The caller's words have their bytes swapped, so they are turned back here: 0x3412 is stored
    // as 0x1234. The cast drops the bits that the left shift pushes above 16.
    for (int i = 0; i < count; ++i)
        wire.push_back(static_cast<uint16_t>(words[i] << 8 | words[i] >> 8));
    return WriteBlockWords(start, wire);
}

BOOL FakeDriveLink::WriteRegisterBytes(UINT start, int byteCount, const BYTE* bytes)
{
    // Registers are two bytes wide, so an odd count is refused, without a log entry.
    if (byteCount < 2 || byteCount % 2 || !bytes)
        return FALSE;
    std::vector<uint16_t> wire;
    // The high byte comes first: 0x12, 0x34 becomes 0x1234.
    for (int i = 0; i + 1 < byteCount; i += 2)
        wire.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    return WriteBlockWords(start, wire);
}

BOOL FakeDriveLink::ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength)
{
    // A count out of range is refused before the log and the clock are touched.
    if (count < 1 || count > 127)
        return FALSE;
    std::lock_guard lock(m_mutex);
    Tick();
    sim::DecodedRequest r;
    r.function = 0x03;
    r.address = static_cast<uint16_t>(start);
    r.count = static_cast<uint16_t>(count);
    m_log.push_back(r);
    std::vector<uint16_t> words;
    // Failing start addresses are honoured, but scripted replies are not used for block reads.
    if (m_dead || m_failRead.count(start) || !m_host.ReadBlock(static_cast<uint16_t>(start), count, words))
        return FALSE;
    for (size_t i = 0; i < words.size(); ++i) {
        // A caller may pass no buffer and still learn the length. A given buffer needs room for
        // two bytes per register, which are stored high byte first.
        if (out) {
            out[2 * i] = static_cast<BYTE>(words[i] >> 8);
            out[2 * i + 1] = static_cast<BYTE>(words[i] & 0xFF);
        }
    }
    if (outLength)
        *outLength = static_cast<int>(2 * words.size());
    return TRUE;
}

BOOL FakeDriveLink::WriteReg16(UINT reg, UINT value, int)
{
    // The value is logged as the 16 bits the register can hold, so Count finds what was really
    // stored.
    return WriteWords({static_cast<uint16_t>(value)}, static_cast<uint16_t>(reg), 0x06, value & 0xFFFF);
}

BOOL FakeDriveLink::WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int)
{
    const auto lo = static_cast<uint16_t>(value & 0xFFFF), hi = static_cast<uint16_t>(value >> 16);
    // Both words go out as one request, and Log gets a single entry with the whole 32-bit value.
    return WriteWords(lowWordFirst ? std::vector<uint16_t>{lo, hi} : std::vector<uint16_t>{hi, lo},
                      static_cast<uint16_t>(reg), 0x10, value);
}

BOOL FakeDriveLink::ReadReg16(UINT reg, UINT* value, int)
{
    std::vector<uint16_t> w;
    // On failure the caller's value is left as it was.
    if (!ReadWords(static_cast<uint16_t>(reg), 1, true, w))
        return FALSE;
    *value = w[0];
    return TRUE;
}

BOOL FakeDriveLink::ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int)
{
    std::vector<uint16_t> w;
    // The same word order is used for fetching and for joining, so a scripted value comes back
    // unchanged in either order.
    if (!ReadWords(static_cast<uint16_t>(reg), 2, lowWordFirst, w))
        return FALSE;
    *value = lowWordFirst ? UINT(w[1]) << 16 | w[0] : UINT(w[0]) << 16 | w[1];
    return TRUE;
}

BOOL FakeDriveLink::ReadScopeBlock(WORD block, BYTE* out)
{
    std::lock_guard lock(m_mutex);
    Tick();
    sim::DecodedRequest r;
    r.function = 0x7B;
    // The log keeps the block number in the address field. FailRead and ScriptReads have no effect
    // on these reads; only SetDead fails them.
    r.address = block;
    m_log.push_back(r);
    return !m_dead && m_host.ReadScopeBlock(block, out);
}

// --- FakeSlaveLine ---

FakeSlaveLine::FakeSlaveLine(std::vector<FakeDriveLink*> drives) : m_drives(std::move(drives)) {}

std::vector<FakeSlaveLine::Call> FakeSlaveLine::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeSlaveLine::ClearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

kovalin::InterfaceOSCDataChang* FakeSlaveLine::StreamConsumer() const
{
    std::lock_guard lock(m_mutex);
    return m_consumer;
}

FakeDriveLink* FakeSlaveLine::Drive(BYTE slave) const
{
    std::lock_guard lock(m_mutex);
    // Slave addresses start at 1, so with two drives 1 and 2 are valid, while 0 and 3 give
    // nullptr. A closed line reaches no drive at all.
    if (!m_open || slave < 1 || size_t(slave) > m_drives.size())
        return nullptr;
    return m_drives[slave - 1];
}

// Runs f on the addressed drive and copies the requests it caused into the line's calls, tagged
// with the slave. If the drive had 4 requests and f makes two, entries 4 and 5 are copied. The
// line's mutex is not held while f runs, so the line can be inspected or closed meanwhile.
template <class F> BOOL FakeSlaveLine::Exchange(BYTE slave, F&& f)
{
    FakeDriveLink* drive = Drive(slave);
    if (!drive || platform::CCancelScope::IsCancelled())
        return FALSE;
    const size_t before = drive->Requests().size();
    const BOOL ok = f(*drive);
    const auto log = drive->Requests();
    std::lock_guard lock(m_mutex);
    // The log may have been cleared while f ran and be shorter than before; the minimum keeps the
    // start within it.
    for (size_t i = std::min(before, log.size()); i < log.size(); ++i)
        m_calls.push_back({slave, log[i]});
    return ok;
}

BOOL FakeSlaveLine::ReadReg16(BYTE slave, UINT reg, UINT* value, int retries)
{
    return Exchange(slave, [&](FakeDriveLink& d) {
        // Each try is a request of its own and shows up in Calls. Cancelling stops further tries,
        // and with retries below 1 nothing is sent.
        for (int i = 0; i < retries && !platform::CCancelScope::IsCancelled(); ++i)
            if (d.ReadReg16(reg, value, 1))
                return TRUE;
        return FALSE;
    });
}

BOOL FakeSlaveLine::ReadReg32(BYTE slave, UINT reg, UINT* value, BOOL, int)
{
    // The caller's word order and retry count are ignored: one try, low word first. WriteReg32
    // does the same, so the two agree.
    return Exchange(slave, [&](FakeDriveLink& d) { return d.ReadReg32(reg, value, TRUE, 1); });
}

BOOL FakeSlaveLine::WriteReg16(BYTE slave, UINT reg, UINT value, int)
{
    return Exchange(slave, [&](FakeDriveLink& d) { return d.WriteReg16(reg, value, 1); });
}

BOOL FakeSlaveLine::WriteReg32(BYTE slave, UINT reg, UINT value, BOOL, int)
{
    return Exchange(slave, [&](FakeDriveLink& d) { return d.WriteReg32(reg, value, TRUE, 1); });
}

BOOL FakeSlaveLine::ReadScopeBlock(BYTE slave, WORD block, BYTE* out)
{
    return Exchange(slave, [&](FakeDriveLink& d) { return d.ReadScopeBlock(block, out); });
}

// By-code access resolves codes through the settings of the program under test; the tests of
// this fake's users go through the registers.
BOOL FakeSlaveLine::ReadParamTextByCode(BYTE, const QString&, QString*, int)
{
    return FALSE;
}
BOOL FakeSlaveLine::ReadParamByCode(BYTE, const QString&, double*, int)
{
    return FALSE;
}
BOOL FakeSlaveLine::WriteParamByCode(BYTE, const QString&, double, int)
{
    return FALSE;
}
BOOL FakeSlaveLine::ReadParamToRecord(BYTE, const QString&, int)
{
    return FALSE;
}

// As the EtherCAT link: no bulk register access (unless served), byte writes taken without a frame.
BOOL FakeSlaveLine::ReadRegisters(BYTE slave, UINT startReg, UINT count, BYTE* out, int* outLen)
{
    // While blocks are not served, the call fails before reaching a drive and leaves no trace in
    // Calls.
    if (!m_serveBlocks.load())
        return FALSE;
    return Exchange(slave, [&](FakeDriveLink& d) { return d.ReadRegisters(startReg, count, out, outLen); });
}
BOOL FakeSlaveLine::WriteRegisters(BYTE slave, UINT startReg, const WORD* words, int count)
{
    if (!m_serveBlocks.load())
        return FALSE;
    // The drive's method takes the count before the words, the reverse of this one.
    return Exchange(slave, [&](FakeDriveLink& d) { return d.WriteRegisters(startReg, count, words); });
}
BOOL FakeSlaveLine::WriteRegisterBytes(BYTE, UINT, int, const BYTE*)
{
    // Reports success although no register changes and nothing is logged.
    return TRUE;
}

BOOL FakeSlaveLine::IsLinearMotor()
{
    // The call names no slave, so the first drive answers for the line; with the line closed the
    // result is FALSE.
    FakeDriveLink* d = Drive(1);
    return d ? d->IsLinearMotor() : FALSE;
}

BOOL FakeSlaveLine::CheckPoleIdentify()
{
    FakeDriveLink* d = Drive(1);
    return d ? d->CheckPoleIdentify() : FALSE;
}

void FakeSlaveLine::StopContinuousUpload(BYTE) {}

BOOL FakeSlaveLine::IsLinkOpen()
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void FakeSlaveLine::CloseLink()
{
    std::lock_guard lock(m_mutex);
    // Only the flag changes: the drives keep their registers and the consumer stays set, so
    // Reconnect carries on with both.
    m_open = false;
}

BOOL FakeSlaveLine::Reconnect()
{
    std::lock_guard lock(m_mutex);
    m_open = true;
    return TRUE;
}

void FakeSlaveLine::SetStreamConsumer(kovalin::InterfaceOSCDataChang* consumer)
{
    std::lock_guard lock(m_mutex);
    // Only the pointer is kept, so the consumer must outlive its use or be cleared first.
    m_consumer = consumer;
}

void FakeSlaveLine::ClearStreamConsumer()
{
    std::lock_guard lock(m_mutex);
    m_consumer = nullptr;
}

BOOL FakeSlaveLine::IsContinuousUpload()
{
    return FALSE;
}

int FakeSlaveLine::GetLastLinkError()
{
    return 0;
}

} // namespace testsupport
