#pragma once
// Trigger capture without widgets: the drive's scope registers, the sampling words and their
// set-up writes, the upload of a record (poll, two halves of 128-byte blocks, the result
// registers), the record's unpacking into channel values, and the owned worker that runs one
// upload at a time and reports with numbered events tagged by run.
#include "platform/WindowMessage.h"
#include "scope/kovalin/SampleParamBlock.h"
#include "scope/kovalin/SampleUnpack.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kovalin {

class CInterfaceModbusRtu;

constexpr UINT WM_SCOPE_DATA_READY = 6074;
constexpr UINT WM_SCOPE_PROGRESS = 6075;
constexpr UINT WM_SCOPE_FAILED = 6077;

constexpr UINT kScopeRegFeature = 0x303C; // bit 2: trigger capture
constexpr UINT kScopeFeatureTrigger = 0x04;
constexpr UINT kScopeRegHalf = 0x3107;     // 0 CH1/CH2, 1 CH3/CH4
constexpr UINT kScopeRegType = 0x310A;     // 10 trigger, 11 continuous
constexpr UINT kScopeRegInterval = 0x310B; // multiples of the base period
constexpr UINT kScopeRegCh12 = 0x310C;     // CH1 address << 8 | CH2 address
constexpr UINT kScopeRegCh34 = 0x310D;     // CH3 address << 8 | CH4 address
constexpr UINT kScopeRegTrigA = 0x310E;
constexpr UINT kScopeRegLevelA = 0x310F; // 32-bit
constexpr UINT kScopeRegLogic = 0x3112;
constexpr UINT kScopeRegPreTrigger = 0x3113; // A
constexpr UINT kScopeRegCommand = 0x3114;    // 1 start, 2 stop
constexpr UINT kScopeRegState = 0x3115;      // 2: record complete
constexpr UINT kScopeRegRing = 0x3116;       // W
constexpr UINT kScopeRegValid = 0x3117;      // B
constexpr UINT kScopeRegTrigB = 0x3118;
constexpr UINT kScopeRegLevelB = 0x3119; // 32-bit

// The point count of a trigger capture (from scope.ini) and the run flag of the upload worker.
extern std::atomic<int> g_nScopePoints;
extern std::atomic<BOOL> g_bScopeSampling;

constexpr int kDefaultScopePoints = 4096;
// A multiple of 64 from 4096 to 240000; anything else gives 4096.
int ValidScopePoints(int count);
// Samples per trace a capture shows: ((P / 4) / 1000) * 1000.
int ScopeShownCount(int points);
// First valid sample: A - B + 1 when B is non-zero and A > B, else 0.
int FirstValidIndex(UINT pretrigger, UINT valid);

// The eleven sampling words in set-up order, and the register each goes to.
using TriggerWords = std::array<std::int32_t, 11>;
extern const UINT kTriggerWordRegisters[11];
TriggerWords MakeTriggerWords(UINT interval, const SampleParamBlock& block, const TriggerSetting& trigger);
// Writes the first `count` words in order (levels as 32-bit values), 10 attempts each; the index of
// the first word that failed, or -1 when all were written.
int WriteTriggerWords(CInterfaceModbusRtu& link, const TriggerWords& words, BOOL lowWordFirst,
                      int count = 11);
// 0x303C reads (preset 1) and has bit 2 set.
BOOL CheckScopeSupport(CInterfaceModbusRtu& link);

// The record (four channel blocks of N little-endian 32-bit values, N = size / 16) into channel
// values; slots with address 0 stay empty, CH3/CH4 below 0x80 are the raw DI/DO words.
void UnpackTriggerSamples(const SampleParamBlock& block, const std::vector<BYTE>& record, UINT ringPosition,
                          UINT pretrigger, ScopeSamples& out);

// What the upload needs from outside; every member is used on the worker's thread.
struct CaptureEnv
{
    CInterfaceModbusRtu* link = nullptr;
    std::function<bool()> connected;
    const std::atomic<BOOL>* running = &g_bScopeSampling;
    BOOL lowWordFirst = TRUE;
    std::function<void(int position)> progress;
    std::function<void(int ms)> sleep; // default: the thread sleeps
    // The capture passes uploaded one after the other, and whether 0x3107 selects each (and 0
    // again after the last).
    int passes = 2;
    bool selectPass = true;
    // The record into samples (pre-trigger count A, ring position W); unset: the unpack of a
    // trigger record of Kovalin's drive.
    std::function<void(const std::vector<BYTE>& record, UINT pretrigger, UINT ring, ScopeSamples& out)>
        decode;
    // The link's error code after a failed exchange; unset: 0.
    std::function<int()> lastError;
};

struct CaptureOutcome
{
    enum End
    {
        Complete,
        Failed,
        Stopped
    };
    End end = Failed;
    // Where a failed upload stopped.
    enum Failure
    {
        NoFailure,
        LinkDown,   // the drive went offline while the worker polled
        PassSelect, // 0x3107 before a pass
        Block,      // a block upload
        PassReset,  // 0x3107 = 0 after the upload
        Pretrigger, // 0x3113
        RingOrValid // 0x3116 or 0x3117
    };
    Failure failure = NoFailure;
    int linkError = 0;
    UINT pretrigger = 0; // A, 0x3113
    UINT ring = 0;       // W, 0x3116
    UINT valid = 0;      // B, 0x3117
    ScopeSamples samples;
};

// The upload of one record of `points` points: waits for 0x3115 = 2, reads the passes block by
// block (progress 1 + h * n + i; each pass selected through 0x3107 when the env says so, pass 0
// again after the last) and reads A, W and B.
CaptureOutcome ScopeSampleThread(const SampleParamBlock& block, int points, const CaptureEnv& env);

// Runs ScopeSampleThread on a thread of its own, one at a time. Events go to the sink on the
// worker's thread; each carries the run id it was started with.
class CTriggerSampler
{
public:
    struct Event
    {
        UINT msg = 0; // WM_SCOPE_PROGRESS, WM_SCOPE_DATA_READY or WM_SCOPE_FAILED
        int runId = 0;
        WPARAM wParam = 0;                     // progress position, or A
        LPARAM lParam = 0;                     // B
        UINT ring = 0;                         // W
        std::shared_ptr<ScopeSamples> samples; // data ready only
        int failure = 0;                       // failed only: CaptureOutcome::Failure
        int linkError = 0;                     // failed only
    };
    using Sink = std::function<void(Event)>;

    CTriggerSampler() = default;
    ~CTriggerSampler();
    CTriggerSampler(const CTriggerSampler&) = delete;
    CTriggerSampler& operator=(const CTriggerSampler&) = delete;

    // A thread has been started and has not ended yet.
    bool IsBusy() const;
    // False (nothing started) while the previous run is still going.
    bool Start(const SampleParamBlock& block, int points, int runId, CaptureEnv env, Sink sink);
    // Waits for the current thread, if any.
    void Join();

private:
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_done = std::make_shared<std::atomic<bool>>(true);
};

} // namespace kovalin
