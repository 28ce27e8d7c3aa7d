/*
 * Plays a recorded frequency-response measurement through register writes, timer calls and
 * synthesised scope pages. Writing 1 to the run register while the enable register holds 1 arms a
 * deadline; when it expires, OnTimer computes the current block from Plant, stores both banks and
 * reports ready in the status register. An acknowledge of 2 moves on to the next block and arms
 * the deadline again until four are through. The run stays active after the last one, so a 0 in
 * the run or enable register must come before another start. The knobs and the run state share one
 * mutex.
 */
#include "FrfResponder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr uint16_t kRegState = 0x2028, kRegPermit = 0x301C, kRegRate = 0x3033, kRegMode = 0x3038;
constexpr uint16_t kRegStatus = 0x3037, kRegRun = 0x3036, kRegEnable = 0x3008, kRegAck = 0x303E;
constexpr uint16_t kRegPage = 0x3107;
// Bands of the four blocks (Hz), wide enough for both analyses: Plotmere's bands and PlotmereOld's
// cross-faded joins (55-105, 975-1025, 1975-2025 Hz) and its useful band up to 4000 Hz.
constexpr double kBand[4][2] = {{4, 110}, {50, 1030}, {970, 2030}, {1970, 4100}};
constexpr double kPeak = 20000.0; // largest sample of a bank

} // namespace

std::shared_ptr<FrfResponder> FrfResponder::Attach(DriveSim& drive)
{
    for (uint16_t reg : {0x3042, 0x3038, 0x310A, 0x3113, 0x3116, 0x3043, 0x3039, 0x3035, 0x3037, 0x3001,
                         0x3036, 0x3000, 0x3008, 0x303B, 0x3107, 0x303E})
        drive.SetRegister(reg, 0);
    drive.SetRegister(kRegState, 0x1000); // servo state 1: ready
    drive.SetRegister(kRegPermit, 0x4000);
    drive.SetRegister(kRegRate, 16384);
    drive.SetRegister(0x0710, 5000);
    drive.SetRegister(0x0713, 5000);
    drive.SetRegister(0x303C, 0x0010);
    // Unlike the registers above, which are overwritten, 0x3044 keeps a value the drive already
    // has.
    if (!drive.GetRegister(0x3044))
        drive.SetRegister(0x3044, 1);
    auto responder = std::make_shared<FrfResponder>();
    drive.AddBehaviour(responder);
    return responder;
}

void FrfResponder::SetResonances(std::vector<double> hz)
{
    std::lock_guard lock(m_mutex);
    m_resonances = std::move(hz);
}

// Applies from the next time a deadline is armed; a block already waiting keeps its old due time.
void FrfResponder::SetReadyDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_readyDelay = delay;
}

void FrfResponder::SetTestError(bool on)
{
    std::lock_guard lock(m_mutex);
    m_testError = on;
}

void FrfResponder::FailTransfer(int bank, int transfer, int block)
{
    std::lock_guard lock(m_mutex);
    m_failures.push_back({bank, transfer, block});
}

void FrfResponder::ClearFailures()
{
    std::lock_guard lock(m_mutex);
    m_failures.clear();
}

void FrfResponder::RefuseWritesOf(uint16_t address)
{
    std::lock_guard lock(m_mutex);
    m_refused.insert(address);
}

int FrfResponder::RunsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_runs;
}

int FrfResponder::BlocksAcknowledged() const
{
    std::lock_guard lock(m_mutex);
    return m_acks;
}

std::complex<double> FrfResponder::Plant(int mode, double hz) const
{
    const std::complex<double> s(0.0, 2.0 * std::numbers::pi * hz);
    if (mode != 3) {
        // Closed speed loop: second-order low-pass at 250 Hz with some overshoot.
        const double w = 2.0 * std::numbers::pi * 250.0;
        return w * w / (s * s + 2.0 * 0.5 * w * s + w * w);
    }
    // Mechanics seen from the current: an integrator, each resonance with its anti-resonance below.
    std::complex<double> g = 2.0 * std::numbers::pi * 100.0 / s;
    // The first resonance is the sharper one, so it stays the highest peak after smoothing.
    for (std::size_t i = 0; i < m_resonances.size(); ++i) {
        // The anti-resonance lies at 80 % of the resonance, so 800 Hz gets its dip at 640 Hz. At
        // the resonance the denominator shrinks to 2 * zeta, a factor of 50 for the first one and
        // 25 for the others.
        const double wp = 2.0 * std::numbers::pi * m_resonances[i], wz = 0.8 * wp;
        const double zeta = i == 0 ? 0.01 : 0.02;
        g *=
            (s * s / (wz * wz) + 2.0 * 0.04 * s / wz + 1.0) / (s * s / (wp * wp) + 2.0 * zeta * s / wp + 1.0);
    }
    return g;
}

void FrfResponder::FillBlock(Memory& m, int block)
{
    const double fs = m.regs.count(kRegRate) ? m.regs[kRegRate] : 0.0;
    const int mode = m.regs.count(kRegMode) ? m.regs[kRegMode] : 3;
    std::vector<double> x(kBankSamples, 0.0), y(kBankSamples, 0.0);
    if (fs > 0) {
        const int from = std::max(1, static_cast<int>(kBand[block][0] * kBankSamples / fs));
        const int to =
            std::min(kBankSamples / 2 - 1, static_cast<int>(kBand[block][1] * kBankSamples / fs) + 1);
        // A low rate can put the whole band above half the sampling rate; then the loop below adds
        // nothing, and this floor keeps the count positive.
        const int lines = std::max(1, to - from + 1);
        std::vector<double> cosTable(kBankSamples);
        for (int t = 0; t < kBankSamples; ++t)
            cosTable[t] = std::cos(2.0 * std::numbers::pi * t / kBankSamples);
        for (int k = from; k <= to; ++k) {
            const std::complex<double> g = Plant(mode, k * fs / kBankSamples);
            // Excitation weighted against the plant so that both banks use their range.
            const double mag = std::max(std::abs(g), 1e-6);
            // The ratio ay / ax is still the plant's gain: a gain of 4 gives 0.5 and 2.
            const double ax = 1.0 / std::sqrt(mag), ay = std::sqrt(mag);
            const double phase = -std::numbers::pi * (k - from) * (k - from) / lines; // low crest factor
            // Phases become steps of the cosine table, 4096 to a turn, so rounding costs at most
            // half a step, about 0.04 degrees.
            const int p0 = static_cast<int>(std::lround(phase / (2.0 * std::numbers::pi) * kBankSamples));
            const int p1 = static_cast<int>(
                std::lround((phase + std::arg(g)) / (2.0 * std::numbers::pi) * kBankSamples));
            for (int t = 0; t < kBankSamples; ++t) {
                const long long kt = static_cast<long long>(k) * t;
                // The phase offsets can be negative and % keeps the sign, hence the second
                // addition and modulo: -1 becomes index 4095.
                x[t] +=
                    ax *
                    cosTable[static_cast<size_t>(((kt + p0) % kBankSamples + kBankSamples) % kBankSamples)];
                y[t] +=
                    ay *
                    cosTable[static_cast<size_t>(((kt + p1) % kBankSamples + kBankSamples) % kBankSamples)];
            }
        }
    }
    // The test reads excitation / 9.766 and response / 8: scale so that the ratio is the plant.
    double px = 1e-12, py = 1e-12;
    for (int t = 0; t < kBankSamples; ++t) {
        px = std::max(px, std::abs(x[t]));
        py = std::max(py, std::abs(y[t]));
    }
    // Both banks depend on one factor, chosen so that the larger of them peaks at kPeak. Read
    // back, the excitation is x * sx / 9.766 and the response y * sx / 9.766, so sx cancels. The
    // tiny starting peaks avoid a division by zero when no line was added.
    const double sx = kPeak / std::max(px, py * 8.0 / 9.766);
    const double sy = sx * 8.0 / 9.766;
    for (int bank = 0; bank < 2; ++bank) {
        std::vector<uint8_t> page(2 * kBankSamples);
        for (int t = 0; t < kBankSamples; ++t) {
            const double v = bank == 0 ? x[t] * sx : y[t] * sy;
            const auto raw = static_cast<int16_t>(std::lround(std::clamp(v, -32767.0, 32767.0)));
            // Samples are stored low byte first.
            page[2 * t] = static_cast<uint8_t>(raw & 0xFF);
            page[2 * t + 1] = static_cast<uint8_t>((raw >> 8) & 0xFF);
        }
        m.scope[static_cast<uint16_t>(bank)] = std::move(page);
    }
}

void FrfResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                             std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    switch (address) {
    case kRegRun:
        // Enable must be written before run, and a repeated 1 during a run does not restart it.
        // Clearing the status keeps a ready flag of an earlier run from counting for this one.
        if (value == 1 && m.regs[kRegEnable] == 1 && !m_running) {
            m_running = true;
            m_block = 0;
            ++m_runs;
            m.regs[kRegStatus] = 0;
            m_readyDue = now + m_readyDelay;
        } else if (value == 0) {
            m_running = false;
            m_readyDue.reset();
        }
        break;
    case kRegEnable:
        if (value == 0) {
            m_running = false;
            m_readyDue.reset();
        }
        break;
    case kRegAck:
        if (value == 2 && m_running) {
            ++m_acks;
            m.regs[kRegStatus] = 0;
            if (++m_block < kBlocks)
                m_readyDue = now + m_readyDelay;
            else
                m_readyDue.reset();
        }
        break;
    default:
        break;
    }
}

std::optional<std::chrono::steady_clock::time_point> FrfResponder::NextDeadline() const
{
    std::lock_guard lock(m_mutex);
    return m_readyDue;
}

void FrfResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point)
{
    std::lock_guard lock(m_mutex);
    // Clearing the deadline first makes this a single shot; the next one is armed by an
    // acknowledge or a new run, also after a test error.
    m_readyDue.reset();
    if (!m_running)
        return;
    if (m_testError) {
        m.regs[kRegStatus] = 0x0004;
        return;
    }
    // The banks are filled before the status changes, so ready is not reported for the previous
    // block's samples.
    FillBlock(m, m_block);
    m.regs[kRegStatus] = 0x0003;
}

bool FrfResponder::RefuseWrite(uint16_t address, uint16_t)
{
    std::lock_guard lock(m_mutex);
    return m_refused.count(address) != 0;
}

bool FrfResponder::FailScopeBlock(uint16_t page, uint16_t transfer)
{
    std::lock_guard lock(m_mutex);
    // m_block advances on the acknowledge, so a failure tied to a block holds until that block is
    // acknowledged. After the fourth it is 4, and of the entries for blocks 0 to 3 and -1 only the
    // latter still match.
    for (const Failure& f : m_failures)
        if (f.bank == page && f.transfer == transfer && (f.block < 0 || f.block == m_block))
            return true;
    return false;
}

} // namespace sim
