/*
 * Simulates a triggered recording from arming to readable memory. A write to the command register
 * arms it, ApplyScript derives the state register from the time since then, and NextDeadline and
 * OnTimer carry it from step to step until Complete generates the record. Sample supplies the
 * waveforms as a pure function of its arguments, so both records and stream payloads come from the
 * same formulas. One mutex guards the settings and the capture state.
 */
#include "sim/drive/ScopeCapture.h"

#include <cmath>

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The move of a record: it starts at the trigger, ramps up, runs and ramps down over 3/8 of the
// record; the coin output rises 40 samples after the command has ended.
struct Move
{
    int start, ramp, end, coin;
    // With n = 1024 and a = 100 the ramp is 128 samples, the command ends at 484 and the coin
    // output rises at 524. A late trigger clamps both to the last sample, which cuts the move
    // short. The minimum ramp of 1 keeps Speed from dividing by zero in tiny records.
    Move(int n, int a)
    {
        ramp = std::max(1, n / 8);
        start = a;
        end = std::min(n - 1, a + 3 * ramp);
        coin = std::min(n - 1, end + 40);
    }
    // Command increment per sample (counts).
    double Speed(int k) const
    {
        if (k < start || k >= end)
            return 0;
        const int t = k - start;
        if (t < ramp)
            return 200.0 * t / ramp;
        if (t < 2 * ramp)
            return 200.0;
        return 200.0 * (3 * ramp - t) / ramp;
    }
    double Accel(int k) const
    {
        if (k < start || k >= end)
            return 0;
        const int t = k - start;
        return t < ramp ? 1 : t < 2 * ramp ? 0 : -1;
    }
    // Distance moved up to sample k.
    double Position(int k) const
    {
        double p = 0;
        // The sum stops at the end of the command, so later samples keep the final distance.
        for (int i = start; i <= k && i < end; ++i)
            p += Speed(i);
        return p;
    }
    // Following error: proportional to the speed, then settling with a decaying ring.
    double Deviation(int k) const
    {
        if (k < start)
            return 0;
        if (k < end)
            return 6 * Speed(k);
        const double t = k - end;
        // The ring starts at 60 counts on the sample where the command ends and fades by a factor
        // of e every 12 samples.
        return 60 * std::exp(-t / 12.0) * std::cos(t / 4.0);
    }
};

int32_t Round(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

} // namespace

ScopeCapture::ScopeCapture(int points) : m_points(points) {}

std::shared_ptr<ScopeCapture> ScopeCapture::Attach(DriveSim& drive, int points)
{
    // Registers that are already mapped keep their values. Two get more below: a zero in 0x3109
    // becomes 8000, and bit 2 of 0x303C is set without touching its other bits.
    for (uint16_t a = 0x3107; a <= 0x311A; ++a)
        if (!drive.GetRegister(a))
            drive.SetRegister(a, 0);
    if (!drive.GetRegister(0x3109) || *drive.GetRegister(0x3109) == 0)
        drive.SetRegister(0x3109, 8000);
    drive.SetRegister(0x303C, static_cast<uint16_t>(drive.GetRegister(0x303C).value_or(0) | 0x0004));
    auto capture = std::make_shared<ScopeCapture>(points);
    drive.AddBehaviour(capture);
    return capture;
}

void ScopeCapture::SetPoints(int points)
{
    std::lock_guard lock(m_mutex);
    m_points = points;
}

int ScopeCapture::Points() const
{
    std::lock_guard lock(m_mutex);
    return m_points;
}

void ScopeCapture::SetStateScript(std::vector<Step> steps, bool completes)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(steps);
    m_completes = completes;
}

void ScopeCapture::SetRingPosition(std::optional<uint16_t> ring)
{
    std::lock_guard lock(m_mutex);
    m_ring = ring;
}

void ScopeCapture::SetValidCount(uint16_t valid)
{
    std::lock_guard lock(m_mutex);
    m_valid = valid;
}

void ScopeCapture::RefuseWritesOf(uint16_t address)
{
    std::lock_guard lock(m_mutex);
    m_refused.insert(address);
}

void ScopeCapture::FailBlock(uint16_t half, int block)
{
    std::lock_guard lock(m_mutex);
    m_failures.push_back({half, block});
}

void ScopeCapture::ClearFailures()
{
    std::lock_guard lock(m_mutex);
    m_refused.clear();
    m_failures.clear();
}

void ScopeCapture::SetRunVariation(int32_t step)
{
    std::lock_guard lock(m_mutex);
    m_runStep = step;
}

int ScopeCapture::Arms() const
{
    std::lock_guard lock(m_mutex);
    return m_arms;
}

int ScopeCapture::Records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

bool ScopeCapture::IsArmed() const
{
    std::lock_guard lock(m_mutex);
    return m_armed;
}

int32_t ScopeCapture::Sample(int address, int k, int n, int a, int coinBit)
{
    const Move move(n, a);
    const double ripple = std::sin(2 * kPi * k / 97.0);
    switch (address) {
    case 1: // DI word: servo on, an input that toggles every n / 8 samples
        return 0x0001 | ((k / std::max(1, n / 8)) % 2 ? 0x0002 : 0);
    case 2: { // DO word: ready on bit 0, the coin output low while moving
        // If the coin output sits on bit 0 the ready flag is left out, otherwise the bit would
        // stay high during the move.
        int32_t word = coinBit == 0 ? 0 : 0x0001;
        if (k < move.start || k >= move.coin)
            word |= 1 << coinBit;
        return word;
    }
    case 130: // position command per sample
        return Round(move.Speed(k));
    case 131: // position feedback
        return Round(move.Position(k) - move.Deviation(k));
    case 133: // following error
        return Round(move.Deviation(k));
    case 134: // speed command, 0.1 rpm
        return Round(move.Speed(k) * 150);
    case 135: // speed feedback
        return Round(move.Speed(k) * 150 + 40 * ripple);
    case 139: // torque command, 0.1 %
        return Round(move.Accel(k) * 800 + 30);
    case 141:
        return Round(move.Accel(k) * 760 + 30 + 15 * ripple);
    case 142: // bus voltage, 0.1 V
        return Round(3110 + 5 * ripple);
    case 143: // load rate, 0.1 %
        return 300;
    case 144:
    case 145:
    case 146: // phase currents, 0.01 A
        // Three sines of 64 samples per turn, each shifted by a third of a turn from the previous
        // address.
        return Round(1000 * std::sin(2 * kPi * k / 64.0 + (address - 144) * 2 * kPi / 3));
    case 186: // control word
        return 0x000F;
    default:
        return Round(1000 * std::sin(2 * kPi * k / 200.0));
    }
}

int ScopeCapture::RingIndex(int k, int n, int w, int a)
{
    // The trigger sample k = a lands on index w. The second modulo handles a negative difference:
    // with n = 1024, w = 10 and a = 100, sample 0 gives -90 and so index 934.
    return ((w - a + k) % n + n) % n;
}

void ScopeCapture::OnWritten(Memory& m, uint16_t address, uint16_t value,
                             std::chrono::steady_clock::time_point now)
{
    if (address != kRegCommand)
        return;
    std::lock_guard lock(m_mutex);
    const uint16_t code = m.regs[kRegType];
    // A start with any other trigger code changes nothing, not even a capture that is already
    // armed. Every command value other than 1 stops the capture and zeroes the state.
    if (value == 1 && (code <= 4 || code == 10)) {
        m_armed = true;
        m_armedAt = now;
        ++m_arms;
        ApplyScript(m, now);
    } else if (value != 1) {
        m_armed = false;
        m.regs[kRegState] = 0;
    }
}

// Runs with m_mutex already held by OnWritten or OnTimer, and so does Complete; the mutex is not
// recursive, so neither may lock it or call a public method that does.
void ScopeCapture::ApplyScript(Memory& m, std::chrono::steady_clock::time_point now)
{
    // Step ends are added up from the arming time, not from the last timer call, so a late call
    // still finds the right step. With steps of 100 and 50 ms, a call at 120 ms sets the second
    // state and the next deadline at 150 ms. A step of zero length is skipped.
    auto at = m_armedAt;
    for (const Step& step : m_script) {
        at += step.duration;
        if (now < at) {
            m.regs[kRegState] = step.state;
            m_nextAt = at;
            return;
        }
    }
    m_nextAt.reset();
    if (m_completes) {
        Complete(m);
        return;
    }
    // A script that never completes holds its last state, with the capture still armed but no
    // deadline left.
    m.regs[kRegState] = m_script.empty() ? 0 : m_script.back().state;
}

std::optional<std::chrono::steady_clock::time_point> ScopeCapture::NextDeadline() const
{
    std::lock_guard lock(m_mutex);
    // Stopping clears only m_armed, so m_nextAt may still hold an old time and must not be
    // reported by itself.
    return m_armed ? m_nextAt : std::nullopt;
}

void ScopeCapture::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (m_armed)
        ApplyScript(m, now);
}

void ScopeCapture::Complete(Memory& m)
{
    m_armed = false;
    ++m_records;
    // The coin output is the first DO whose function register (P0320 + 2i, 0x0314 + 2i) reads 11.
    int coinBit = 3;
    // Unmapped function registers are passed over; without a match the coin output stays on bit 3.
    for (int i = 0; i < 5; ++i) {
        auto it = m.regs.find(static_cast<uint16_t>(0x0314 + 2 * i));
        if (it != m.regs.end() && it->second == 11) {
            coinBit = i;
            break;
        }
    }
    // Each register packs two channel addresses, the first in the high byte: 0x8283 selects 130
    // and 131.
    const int addresses[4] = {m.regs[kRegCh12] >> 8, m.regs[kRegCh12] & 0xFF, m.regs[kRegCh34] >> 8,
                              m.regs[kRegCh34] & 0xFF};
    const uint16_t code = m.regs[kRegType];
    const std::vector<std::pair<int, int>> layout = Layout(code);
    int perSample = 0;
    for (const auto& part : layout)
        perSample += part.second;
    const size_t passBytes = 2 * static_cast<size_t>(m_points);
    std::vector<uint8_t> memory(passBytes * static_cast<size_t>(Passes(code)));
    // Samples per channel follow from the bytes of one sample over all slots. With 4096 points,
    // code 0 gives 8192 / 8 = 1024, code 3 gives 8192 / 2 = 4096, and code 10 gives 16384 / 16 =
    // 1024. The inner maximum avoids a division by zero for a code without a layout.
    const int n = std::max(1, static_cast<int>(memory.size()) / std::max(1, perSample));
    const int a = m.regs[kRegPreTrigger] % n;
    const int w = m_ring ? *m_ring % n : (a + n / 3) % n;
    size_t base = 0;
    for (const auto& [slot, bytes] : layout) {
        for (int k = 0; k < n; ++k) {
            int32_t value = Sample(addresses[slot], k, n, a, coinBit);
            // Addresses below 128 include the DI and DO bit words, which an added offset would
            // corrupt. m_records already counts this record, so the first one gets no offset and
            // the third gets twice the step.
            if (addresses[slot] >= 128)
                value += (m_records - 1) * m_runStep;
            const auto v = static_cast<uint32_t>(value);
            const size_t at = base + static_cast<size_t>(bytes) * static_cast<size_t>(RingIndex(k, n, w, a));
            // Bytes go low first, and a two-byte slot keeps just the low 16 bits: 70000 is stored
            // as 4464.
            for (int b = 0; b < bytes; ++b)
                memory[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
        }
        // For code 1 with n = 1024 the slots start at bytes 0, 4096 and 6144.
        base += static_cast<size_t>(bytes) * static_cast<size_t>(n);
    }
    // Clearing first removes the second pass of an earlier code 10 record, which a one-pass record
    // would not overwrite.
    m.scope.clear();
    for (int pass = 0; pass < Passes(code); ++pass)
        m.scope[static_cast<uint16_t>(pass)] =
            std::vector<uint8_t>(memory.begin() + static_cast<std::ptrdiff_t>(pass * passBytes),
                                 memory.begin() + static_cast<std::ptrdiff_t>((pass + 1) * passBytes));
    m.regs[kRegRing] = static_cast<uint16_t>(w);
    m.regs[kRegValid] = m_valid;
    m.regs[kRegState] = 2;
}

std::vector<std::pair<int, int>> ScopeCapture::Layout(uint16_t code)
{
    switch (code >= 5 && code <= 9 ? code - 5 : code == 11 ? 10 : code) {
    case 0:
        return {{0, 2}, {1, 2}, {2, 2}, {3, 2}};
    case 1:
        return {{0, 4}, {2, 2}, {3, 2}};
    case 2:
        return {{0, 4}, {2, 4}};
    case 3:
        return {{0, 2}};
    case 4:
        return {{0, 4}};
    case 10:
        return {{0, 4}, {1, 4}, {2, 4}, {3, 4}};
    default:
        return {};
    }
}

void ScopeCapture::StreamPayload(uint16_t code, const int addresses[4], uint32_t frame, uint8_t* payload)
{
    const std::vector<std::pair<int, int>> layout = Layout(code);
    int perSample = 0;
    for (const auto& part : layout)
        perSample += part.second;
    // The caller provides room for 128 bytes; a code without a layout leaves them all zero.
    std::fill(payload, payload + 128, uint8_t(0));
    if (perSample == 0)
        return;
    // The waveforms of a 4096-sample record that repeats, with no trigger.
    constexpr int kPeriod = 4096;
    // Code 5 uses 8 bytes per sample, so r is 16 and frame 3 carries samples 48 to 63 of each
    // slot. The sample sizes in Layout all divide 128, so the slots fill the payload exactly.
    const int r = 128 / perSample;
    uint8_t* out = payload;
    for (const auto& [slot, bytes] : layout) {
        for (int j = 0; j < r; ++j) {
            // The product may overflow 32 bits without a jump in the waveform, because the period
            // of 4096 divides 2^32.
            const int k =
                static_cast<int>((frame * static_cast<uint32_t>(r) + static_cast<uint32_t>(j)) % kPeriod);
            const auto v = static_cast<uint32_t>(Sample(addresses[slot], k, kPeriod, 0, 3));
            for (int b = 0; b < bytes; ++b)
                *out++ = static_cast<uint8_t>(v >> (8 * b));
        }
    }
}

bool ScopeCapture::RefuseWrite(uint16_t address, uint16_t)
{
    std::lock_guard lock(m_mutex);
    return m_refused.count(address) != 0;
}

bool ScopeCapture::FailScopeBlock(uint16_t page, uint16_t block)
{
    std::lock_guard lock(m_mutex);
    // An entry is not used up by a hit, so retries of the block fail too until ClearFailures.
    for (const Failure& f : m_failures)
        if (f.half == page && (f.block < 0 || f.block == block))
            return true;
    return false;
}

} // namespace sim
