/*
 * Runs continuous sampling: it sets up the upload over the link, queues incoming frames and
 * decodes them on a worker thread. Frames pass from OnOSCDataChange through m_StreamRecords to
 * StreamWorker, and its reports wait in m_reports until TakeStreamReports fetches them. Each queue
 * has its own lock, and the two are never held together. The decoder, the channels and the
 * callbacks have no lock, so they are set before the thread starts.
 */
#include "scope/kovalin/StreamSession.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace kovalin {

namespace {
int ChannelWord(const CChannelInfo& high, const CChannelInfo& low)
{
    // The first channel of a pair takes the high byte: addresses 0x12 and 0x34 give 0x1234.
    return ((high.nAddress << 8) | low.nAddress) & 0xFFFF;
}
} // namespace

std::array<int, 4> ContinuousTriggerWords(const StreamChannels& c, UINT interval)
{
    return {kContinuousSamplingType, int(interval), ChannelWord(c[0], c[1]), ChannelWord(c[2], c[3])};
}

BOOL StartContinuousUpload(CInterfaceModbusRtu* link, const StreamChannels& channels, UINT interval)
{
    if (!link)
        return FALSE;
    const std::array<int, 4> w = ContinuousTriggerWords(channels, interval);
    const std::pair<WORD, UINT> writes[] = {{REG_SCOPE_TYPE, UINT(w[0])},
                                            {REG_SCOPE_INTERVAL, UINT(w[1]) & 0xFFFF},
                                            {REG_SCOPE_CH12, UINT(w[2])},
                                            {REG_SCOPE_CH34, UINT(w[3])},
                                            {REG_CONTINUOUS_UPLOAD, 1}};
    // The order matters: the upload is switched on last, when type, interval and channels are in
    // place. A failed write ends the sequence, and registers already written keep their new
    // values.
    for (const auto& [reg, value] : writes)
        if (!link->WriteReg16(reg, value, 10))
            return FALSE;
    return TRUE;
}

CStreamSession::CStreamSession() = default;

CStreamSession::~CStreamSession()
{
    StopStreamWorker();
}

void CStreamSession::OnOSCDataChange(const BYTE* data, int length)
{
    StreamRecord record;
    record.length = length;
    // A frame of another length is queued with its length only and its data stays unset, so data
    // may be read only after checking the length.
    if (length == kStreamFrameLength && data)
        std::memcpy(record.data, data, std::size_t(length));
    std::lock_guard lock(m_StreamLock);
    m_StreamRecords.push_back(record);
}

void CStreamSession::TakeStreamRecords(std::vector<StreamRecord>& out)
{
    std::lock_guard lock(m_StreamLock);
    // Appends to out, so a caller that reuses its vector must clear it first.
    out.insert(out.end(), m_StreamRecords.begin(), m_StreamRecords.end());
    m_StreamRecords.clear();
}

void CStreamSession::ClearStreamRecords()
{
    std::lock_guard lock(m_StreamLock);
    m_StreamRecords.clear();
}

void CStreamSession::TakeStreamReports(std::vector<StreamReport>& out)
{
    std::vector<StreamReport> taken;
    {
        std::lock_guard lock(m_reportLock);
        // The swap keeps the lock short; the worker can add reports while the taken ones are moved
        // out.
        taken.swap(m_reports);
    }
    for (StreamReport& r : taken)
        out.push_back(std::move(r));
}

void CStreamSession::ClearStreamReports()
{
    std::lock_guard lock(m_reportLock);
    m_reports.clear();
}

void CStreamSession::StartStreamWorker(const StreamChannels& channels, ReportNotify notify,
                                       LinkDownNotify linkDown, LinkUp linkUp, const SampleLayout* layout)
{
    // A worker that ended because the link went down still counts as present, so StopStreamWorker
    // must come before a new start. Until then the call is ignored, new arguments included.
    if (m_pStreamWorker)
        return;
    m_channels = channels;
    // Only the pointer is kept, so the layout must outlive the run. Neither queue is emptied here:
    // frames left from an earlier run are decoded in this one unless ClearStreamRecords was
    // called.
    m_layout = layout;
    m_decoder.Reset();
    m_notify = std::move(notify);
    m_linkDown = std::move(linkDown);
    m_linkUp = linkUp ? std::move(linkUp) : LinkUp([] { return GetSysParam().m_bConnected.load() != FALSE; });
    auto* t = new CThread;
    t->SetExitTimeOut(2000);
    t->SetCustomData(this);
    m_pStreamWorker = t;
    t->StartThread([t](void*) { return StreamWorker(t); }, 0, this);
}

// Not to be called from the notify or link-down callbacks: they run on the worker, which would
// then wait for its own end.
void CStreamSession::StopStreamWorker()
{
    if (!m_pStreamWorker)
        return;
    m_pStreamWorker->SetQuit(TRUE);
    delete m_pStreamWorker; // joins
    m_pStreamWorker = nullptr;
}

DWORD CStreamSession::StreamWorker(CThread* t)
{
    auto* self = t ? static_cast<CStreamSession*>(t->GetCustomData()) : nullptr;
    if (!self)
        return 0;
    std::vector<StreamRecord> local;
    while (!t->IsQuit()) {
        if (!self->m_linkUp()) {
            if (self->m_linkDown)
                self->m_linkDown();
            break;
        }
        self->TakeStreamRecords(local);
        for (const StreamRecord& record : local) {
            // Checked for each record so that a stop need not wait for a long batch; the rest of
            // the batch is dropped.
            if (t->IsQuit())
                break;
            // A repeated frame is dropped unreported: it is neither a loss nor a rejection.
            if (record.length == kStreamFrameLength && self->m_decoder.IsDuplicate(record.data))
                continue;
            StreamReport report;
            int lost = 0;
            if (record.length == kStreamFrameLength) {
                report.accepted = self->m_decoder.CheckStreamPacket(self->m_channels, record.data, lost,
                                                                    report.samples, self->m_layout);
            } else {
                // Not a whole stream frame: its periods are filled like a failed checksum.
                ++self->m_decoder.m_nRejectedSinceAccept;
                lost = 1;
            }
            report.lost = lost;
            ++self->m_nFramesHandled;
            // A rejected frame counts only as rejected, though its report says lost = 1. If frame
            // 6 is damaged and 7 missing between 5 and 8, the totals grow by one rejected and one
            // lost.
            if (!report.accepted)
                ++self->m_nFramesRejected;
            else
                self->m_nPacketsLost += lost;
            const BOOL accepted = report.accepted;
            {
                std::lock_guard lock(self->m_reportLock);
                self->m_reports.push_back(std::move(report));
            }
            // Called after the lock is released, so the callback may fetch reports itself without
            // a deadlock.
            if (self->m_notify)
                self->m_notify(accepted, lost);
        }
        local.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

void CStreamSession::Register(CModbusRTU2* master)
{
    // StopRun and AbortRun undo this, while the destructor only stops the worker; one of them must
    // therefore run before the session is destroyed.
    if (master)
        master->SetStreamConsumer(this);
}

void CStreamSession::StopRun(CModbusRTUOper* oper)
{
    StopStreamWorker();
    CModbusRTU2* master = oper ? oper->Master() : nullptr;
    if (!master)
        return;
    {
        // The bus lock covers only the stop command. The consumer is cleared afterwards, so frames
        // arriving until then are still queued, though no worker reads them.
        std::lock_guard bus(oper->m_Lock);
        master->StopContinuousUpload();
    }
    master->ClearStreamConsumer();
}

// Unlike StopRun, this neither takes the bus lock nor sends the stop command, so the upload itself
// is not ended here.
void CStreamSession::AbortRun(CModbusRTUOper* oper)
{
    StopStreamWorker();
    if (CModbusRTU2* master = oper ? oper->Master() : nullptr)
        master->ClearStreamConsumer();
}

} // namespace kovalin
