#pragma once
// One continuous run without widgets: the drive set-up and stop, the frame queue the link's receive
// thread fills, and the worker that checks and unpacks each frame and hands the reports, samples
// included, to a queue the user-interface thread drains. The worker never waits for that thread.
//
// Lock order: the master's stream lock (held by the link around OnOSCDataChange), then
// m_StreamLock. The bus lock is never held together with the stream lock here.
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/Thread.h"
#include "platform/Sync.h"
#include "scope/kovalin/StreamDecoder.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kovalin {

class CInterfaceModbusRtu;
class CModbusRTUOper;

constexpr WORD REG_SCOPE_TYPE = 0x310A;
constexpr WORD REG_SCOPE_INTERVAL = 0x310B;
constexpr WORD REG_SCOPE_CH12 = 0x310C;
constexpr WORD REG_SCOPE_CH34 = 0x310D;
constexpr int kContinuousSamplingType = 11;

// The drive's set-up and start: 0x310A = 11, 0x310B = interval, 0x310C = CH1<<8|CH2,
// 0x310D = CH3<<8|CH4, then 0x3114 = 1, 10 attempts each; FALSE at the first failed write, after
// which nothing more is written.
BOOL StartContinuousUpload(CInterfaceModbusRtu* link, const StreamChannels& channels, UINT interval);

// The sampling words of a continuous start: 11, the interval and the two channel words.
std::array<int, 4> ContinuousTriggerWords(const StreamChannels& channels, UINT interval);

class CStreamSession : public InterfaceOSCDataChang
{
public:
    // Called on the worker after each report was queued (the view posts its message here).
    using ReportNotify = std::function<void(BOOL accepted, int lost)>;
    // Called on the worker once when the link went down; the worker then ends.
    using LinkDownNotify = std::function<void()>;
    using LinkUp = std::function<bool()>;

    CStreamSession();
    ~CStreamSession() override;
    CStreamSession(const CStreamSession&) = delete;
    CStreamSession& operator=(const CStreamSession&) = delete;

    // Receive thread, stream lock held: copies one frame. A frame of another length than 137 is not
    // kept; it reaches the worker as a rejected packet.
    void OnOSCDataChange(const BYTE* data, int length) override;
    void TakeStreamRecords(std::vector<StreamRecord>& out);
    void ClearStreamRecords();

    // Starts the worker for a run on these channels unless one runs; the decoder starts afresh.
    // Without `linkUp` the settings' link flag is asked. The payloads are read by `layout`
    // (sampling type 11's unless given).
    void StartStreamWorker(const StreamChannels& channels, ReportNotify notify, LinkDownNotify linkDown,
                           LinkUp linkUp = {}, const SampleLayout* layout = &kFourWideLayout);
    // Sets quit and joins; the worker checks quit between frames and never waits for the UI.
    void StopStreamWorker();
    bool HasStreamWorker() const { return m_pStreamWorker != nullptr; }

    // Reports the worker queued, oldest first; the queue is emptied.
    void TakeStreamReports(std::vector<StreamReport>& out);
    void ClearStreamReports();

    // Registers this session as the master's stream consumer (sets the continuous flag).
    void Register(CModbusRTU2* master);
    // Stop of a run: the worker, then under the bus lock the drive's stop (0x3114 = 2), then the
    // consumer is cleared. Without a master only the worker is stopped.
    void StopRun(CModbusRTUOper* oper);
    // A failed run: the worker stops and the consumer is cleared; the drive is not told.
    void AbortRun(CModbusRTUOper* oper);

    // Counters for the benchmark and the tests.
    std::atomic<long long> m_nFramesHandled{0};
    std::atomic<long long> m_nFramesRejected{0};
    std::atomic<long long> m_nPacketsLost{0};

    platform::CCriticalSection m_StreamLock;
    std::vector<StreamRecord> m_StreamRecords; // guarded by m_StreamLock
    CThread* m_pStreamWorker = nullptr;

private:
    static DWORD StreamWorker(CThread* t);

    StreamChannels m_channels;
    const SampleLayout* m_layout = &kFourWideLayout;
    CStreamDecoder m_decoder;
    ReportNotify m_notify;
    LinkDownNotify m_linkDown;
    LinkUp m_linkUp;

    std::mutex m_reportLock;
    std::vector<StreamReport> m_reports; // guarded by m_reportLock
};

} // namespace kovalin
