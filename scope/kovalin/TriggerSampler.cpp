/*
 * Turns the sampling settings into register words, writes them to the drive, and uploads the
 * finished record on a worker thread. ScopeSampleThread polls the drive's state, reads the blocks
 * pass by pass, then fetches the pre-trigger count, ring position and valid count needed to decode
 * them. CTriggerSampler runs that function for one run at a time and turns its outcome into events
 * for the sink. The run flag the environment points to is how a caller ends an upload early;
 * waiting for the thread does not clear it.
 */
#include "scope/kovalin/TriggerSampler.h"

#include "link/kovalin/InterfaceModbusRtu.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace kovalin {

std::atomic<int> g_nScopePoints{kDefaultScopePoints};
std::atomic<BOOL> g_bScopeSampling{FALSE};

namespace {
constexpr int kAttempts = 10;
constexpr int kBlockBytes = 128;
} // namespace

int ValidScopePoints(int count)
{
    // The multiple of 64 keeps the upload whole: 64 points are 128 bytes, one block in each pass.
    // 4100 is in range but leaves a remainder of 4, so it gives 4096.
    return count >= 4096 && count <= 240000 && count % 64 == 0 ? count : kDefaultScopePoints;
}

int ScopeShownCount(int points)
{
    // Both divisions drop their remainder: 4096 points give 1024, then 1, so 1000 samples are
    // shown.
    return ((points / 4) / 1000) * 1000;
}

int FirstValidIndex(UINT pretrigger, UINT valid)
{
    // Testing pretrigger > valid first keeps the unsigned subtraction from wrapping. With 300 and
    // 200 the result is 101.
    return valid != 0 && pretrigger > valid ? static_cast<int>(pretrigger - valid + 1) : 0;
}

// Entry i is the target of word i in MakeTriggerWords, so the two orders must change together. The
// command register stays last because its word starts the capture and the settings must be in
// place by then.
const UINT kTriggerWordRegisters[11] = {kScopeRegType,  kScopeRegInterval,   kScopeRegCh12,   kScopeRegCh34,
                                        kScopeRegTrigA, kScopeRegLevelA,     kScopeRegTrigB,  kScopeRegLevelB,
                                        kScopeRegLogic, kScopeRegPreTrigger, kScopeRegCommand};

TriggerWords MakeTriggerWords(UINT interval, const SampleParamBlock& block, const TriggerSetting& trigger)
{
    // Puts one value in each byte: 130 and 131 give 0x8283. The low value is not masked by itself,
    // so it has to fit in 8 bits or it would change the high byte.
    auto pair = [](int high, int low) { return static_cast<std::int32_t>((high << 8 | low) & 0xFFFF); };
    TriggerWords w{};
    w[0] = kSampleTypeTrigger;
    w[1] = static_cast<std::int32_t>(interval);
    w[2] = pair(block.channels[0].nAddress, block.channels[1].nAddress);
    w[3] = pair(block.channels[2].nAddress, block.channels[3].nAddress);
    w[4] = pair(trigger.nSourceA, trigger.nConditionA);
    // Keeps the low 32 bits of the 64-bit level; a level of -1 becomes 0xFFFFFFFF and is stored as
    // -1 again.
    w[5] = static_cast<std::int32_t>(static_cast<std::uint32_t>(trigger.nLevelA & 0xFFFFFFFF));
    w[6] = pair(trigger.nSourceB, trigger.nConditionB);
    w[7] = static_cast<std::int32_t>(static_cast<std::uint32_t>(trigger.nLevelB & 0xFFFFFFFF));
    w[8] = trigger.nLogic;
    w[9] = trigger.nPreTrigger;
    w[10] = 1;
    return w;
}

int WriteTriggerWords(CInterfaceModbusRtu& link, const TriggerWords& words, BOOL lowWordFirst, int count)
{
    for (int i = 0; i < std::min(count, 11); ++i) {
        const UINT reg = kTriggerWordRegisters[i];
        const UINT value = static_cast<UINT>(words[static_cast<size_t>(i)]);
        // The width follows the register, not the index, so a reordered table still writes both
        // levels as 32-bit values.
        const bool wide = reg == kScopeRegLevelA || reg == kScopeRegLevelB;
        const BOOL ok = wide ? link.WriteReg32(reg, value, lowWordFirst, kAttempts)
                             : link.WriteReg16(reg, value & 0xFFFF, kAttempts);
        // Stopping here keeps the start command from being sent after a failed setting, as it is
        // the last word.
        if (!ok)
            return i;
    }
    return -1;
}

BOOL CheckScopeSupport(CInterfaceModbusRtu& link)
{
    UINT feature = 1;
    if (!link.ReadReg16(kScopeRegFeature, &feature, kAttempts))
        return FALSE;
    return (feature & kScopeFeatureTrigger) != 0;
}

void UnpackTriggerSamples(const SampleParamBlock& block, const std::vector<BYTE>& record, UINT ringPosition,
                          UINT pretrigger, ScopeSamples& out)
{
    const RingPositions ring{ringPosition, pretrigger};
    UnpackSlots(block.channels, kFourWideLayout, record.data(), record.size(), &ring, out);
}

CaptureOutcome ScopeSampleThread(const SampleParamBlock& block, int points, const CaptureEnv& env)
{
    CaptureOutcome out;
    // The flag is read afresh at each call, so clearing it from another thread takes effect at the
    // next check.
    auto running = [&] { return env.running->load() != FALSE; };
    auto sleep = [&](int ms) {
        if (env.sleep)
            env.sleep(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    // This and the next lambda move the outcome out, so the caller must return their result at
    // once and not touch out again.
    auto stopped = [&] {
        out.end = CaptureOutcome::Stopped;
        return std::move(out);
    };
    auto failed = [&](CaptureOutcome::Failure where) {
        out.end = CaptureOutcome::Failed;
        out.failure = where;
        out.linkError = env.lastError ? env.lastError() : 0;
        return std::move(out);
    };
    CInterfaceModbusRtu& link = *env.link;
    while (running()) {
        if (env.connected && !env.connected())
            return failed(CaptureOutcome::LinkDown);
        UINT state = 0;
        // A failed read counts as not ready and the polling goes on. The wait ends with state 2, a
        // cleared run flag or a lost connection.
        if (!link.ReadReg16(kScopeRegState, &state, kAttempts))
            state = 0;
        if (state == 2)
            break;
        // State 1 waits 20 ms in total before the next poll, other states 10 ms.
        if (state == 1)
            sleep(10);
        sleep(10);
    }
    // The loop also ends when the flag was cleared, so the record must not be taken as complete
    // yet.
    if (!running())
        return stopped();

    // Blocks per pass: 4096 points give 8192 bytes, so 64 blocks. Two passes make 16384 bytes,
    // 1024 32-bit values for each of four channels.
    const int n = points * 2 / kBlockBytes;
    std::vector<BYTE> record;
    record.reserve(static_cast<size_t>(points) * 2 * static_cast<size_t>(env.passes));
    BYTE data[kBlockBytes];
    for (UINT half = 0; half < static_cast<UINT>(env.passes); ++half) {
        if (env.selectPass && !link.WriteReg16(kScopeRegHalf, half, kAttempts))
            return failed(CaptureOutcome::PassSelect);
        // The block index starts at 0 again in each pass; the half register written above decides
        // which channels the same index returns.
        for (int i = 0; i < n; ++i) {
            if (!link.ReadScopeBlock(static_cast<WORD>(i), data))
                return failed(CaptureOutcome::Block);
            record.insert(record.end(), data, data + kBlockBytes);
            if (env.progress)
                env.progress(1 + static_cast<int>(half) * n + i);
            if (!running())
                return stopped();
        }
    }
    if (env.selectPass && !link.WriteReg16(kScopeRegHalf, 0, kAttempts))
        return failed(CaptureOutcome::PassReset);
    if (!link.ReadReg16(kScopeRegPreTrigger, &out.pretrigger, kAttempts))
        return failed(CaptureOutcome::Pretrigger);
    if (!link.ReadReg16(kScopeRegRing, &out.ring, kAttempts) ||
        !link.ReadReg16(kScopeRegValid, &out.valid, kAttempts))
        return failed(CaptureOutcome::RingOrValid);
    // A decoder in the environment takes precedence. Without one, a block type other than the
    // trigger type leaves the samples empty, though the upload still ends as complete.
    if (env.decode)
        env.decode(record, out.pretrigger, out.ring, out.samples);
    else if (block.nType == kSampleTypeTrigger)
        UnpackTriggerSamples(block, record, out.ring, out.pretrigger, out.samples);
    out.end = CaptureOutcome::Complete;
    return out;
}

// ---- the worker ----

CTriggerSampler::~CTriggerSampler()
{
    // Destroying a joinable std::thread would terminate the program. This waits for a running
    // upload, so clear the run flag first if it should end early.
    Join();
}

bool CTriggerSampler::IsBusy() const
{
    // A finished thread stays joinable until it is joined, so the done flag is what tells running
    // from ended.
    return m_thread.joinable() && !m_done->load();
}

void CTriggerSampler::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CTriggerSampler::Start(const SampleParamBlock& block, int points, int runId, CaptureEnv env, Sink sink)
{
    if (IsBusy())
        return false;
    // The previous thread has ended but may still be joinable, and assigning over a joinable
    // std::thread terminates the program.
    Join();
    m_done->store(false);
    // Replaces any progress callback the caller put in the environment, so progress reaches the
    // sink with this run's id.
    env.progress = [sink, runId](int position) {
        sink(Event{WM_SCOPE_PROGRESS, runId, static_cast<WPARAM>(position), 0, 0, nullptr});
    };
    // The block and the environment are captured by value, so the caller's objects may go away.
    // The link and the run flag are only pointed to and must outlive the thread.
    m_thread = std::thread([block, points, runId, env = std::move(env), sink, done = m_done] {
        CaptureOutcome outcome = ScopeSampleThread(block, points, env);
        // A stopped run sends no closing event, so whoever clears the run flag must not wait for
        // one.
        if (outcome.end == CaptureOutcome::Complete) {
            auto samples = std::make_shared<ScopeSamples>(std::move(outcome.samples));
            sink(Event{WM_SCOPE_DATA_READY, runId, outcome.pretrigger, static_cast<LPARAM>(outcome.valid),
                       outcome.ring, std::move(samples)});
        } else if (outcome.end == CaptureOutcome::Failed) {
            sink(Event{WM_SCOPE_FAILED, runId, 0, 0, 0, nullptr, int(outcome.failure), outcome.linkError});
        }
        // Set after the last event, so a sink that calls Start from within an event still finds
        // the sampler busy and gets false.
        done->store(true);
    });
    return true;
}

} // namespace kovalin
