/*
 * Prepares captures on the drive and turns its continuous stream into scope traces. Channel names
 * are looked up in the channel table or the monitored words, become capture parameters, and are
 * written to the drive's scope registers with the start register last. Incoming frames go into
 * m_stream, whose worker decodes them and posts a window message; OnStreamFrame then collects the
 * finished reports and AppendStreamSamples adds them to the traces. The worker uses the parameters
 * it was started with while the appending side reads the layout and names afresh, so these must
 * stay unchanged during a recording.
 */
#include "scope/tessvane/NewScopeViewModel.h"

#include "link/tessvane/SlaveLink.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/kovalin/TriggerSetting.h"
#include "scope/kovalin/WaveFileRecord.h"

#include <algorithm>

namespace tessvane {

namespace {
constexpr int kAttempts = 10;
// Stands in for a slot the layout does not carry. It is looked up like any other name, so the
// channel table needs a row called NULL, or LookupSlots fails for every layout with an unused
// slot.
const QString kNullChannel = QStringLiteral("NULL");
} // namespace

// The getters hold a pointer to settings and read it at each call, so a changed link or slave
// address takes effect at once. The settings object must outlive the returned access.
ScopeDriveAccess DriveAccessOf(CSysParam& settings)
{
    CSysParam* s = &settings;
    return {[s] { return s->m_pLink; }, [s] { return s->m_nSlaveAddr.load(); },
            [s] { return s->m_bDeviceInfoValid.load() != 0; },
            [s] { return BOOL(s->m_bLowWordFirst.load()); }};
}

// Packs two addresses into one register, the first in the upper byte: 3 and 5 give 0x0305. The
// lower address is not masked by itself, so it has to fit in eight bits.
std::int32_t ChannelPairWord(const CChannelInfo& high, const CChannelInfo& low)
{
    return std::int32_t(((high.nAddress << 8) | low.nAddress) & 0xFFFF);
}

BOOL DecodeStreamFrame(kovalin::CStreamDecoder& decoder, const ScopeCaptureParams& params, const BYTE* frame,
                       int& lost, ScopeSampleStores& stores)
{
    // A type that yields no samples per stream frame gets a null layout instead of a table lookup.
    const kovalin::SampleLayout* layout =
        StreamSamplesPerFrame(params.nType) > 0 ? DecoderLayout(params.nType) : nullptr;
    kovalin::StreamChannels channels;
    std::copy(std::begin(params.channels), std::end(params.channels), channels.begin());
    return decoder.CheckStreamPacket(channels, frame, lost, stores, layout);
}

// The traces start as the object's own. The program state is held by reference and must outlive
// the view model.
CNewScopeViewModel::CNewScopeViewModel(ScopeProgramState& state) : m_pScope(&m_ownTraces), m_state(state) {}

// Both background activities have to end before the members they use are destroyed. The run flag
// is reached through a free function and not through this object, so it is cleared only when this
// object's own sampler is busy.
CNewScopeViewModel::~CNewScopeViewModel()
{
    StopStreamWorker();
    // A running upload ends at its next check of the run flag.
    if (m_sampler.IsBusy())
        ScopeCaptureRunFlag() = 0;
    m_sampler.Join();
}

CInterfaceModbusRtu* CNewScopeViewModel::Link() const
{
    return m_drive.link ? m_drive.link() : nullptr;
}

BYTE CNewScopeViewModel::Slave() const
{
    return m_drive.slave ? m_drive.slave() : 0;
}

// True only when the drive reports a connection and a link object exists, which is why
// RefreshTimeBase can use Link() after this check without testing it again.
bool CNewScopeViewModel::Connected() const
{
    return m_drive.connected && m_drive.connected() && Link();
}

void CNewScopeViewModel::Message(const char* textKey, const char* captionKey, const QStringList& args) const
{
    const QString text = FormatText(GetLangString(QString::fromLatin1(textKey)), args);
    platform::MessageBox(nullptr, text, GetLangString(QString::fromLatin1(captionKey)));
}

// ---- lookups ----

int CNewScopeViewModel::FindChannelIndex(const QString& name) const
{
    for (size_t i = 0; i < m_ChannelTable.size(); ++i)
        if (m_ChannelTable[i].strName == name)
            return int(i);
    return -1;
}

int CNewScopeViewModel::FindMonitoredWord(const QString& name) const
{
    for (size_t i = 0; i < m_MonitoredWords.size(); ++i)
        if (m_MonitoredWords[i].name == name)
            return int(i);
    return -1;
}

// The channel table is searched before the monitored words. An unknown name gives 0, which
// AppendStreamSamples takes as a slot with nothing to draw.
int CNewScopeViewModel::GetChannelAddress(const QString& name) const
{
    if (const int i = FindChannelIndex(name); i >= 0)
        return m_ChannelTable[size_t(i)].nAddress;
    if (const int w = FindMonitoredWord(name); w >= 0)
        return m_MonitoredWords[size_t(w)].id;
    return 0;
}

std::array<QString, 4> CNewScopeViewModel::LayoutChannelNames() const
{
    std::array<QString, 4> names;
    for (int k = 0; k < 4; ++k)
        names[size_t(k)] = LayoutCarriesSlot(m_nLayout, k) ? m_strChannel[k] : kNullChannel;
    return names;
}

// ---- capture parameters ----

void CNewScopeViewModel::RefreshTimeBase()
{
    if (!Connected())
        return;
    UINT frequency = 8000;
    // The default is set again on failure, so the result does not depend on what a failed read
    // left in the variable.
    if (!Link()->ReadReg16(Slave(), kRegScopeFrequency, &frequency, kAttempts))
        frequency = 8000;
    m_strTimeBase = kovalin::SampleBaseText(frequency);
    // A drive reporting 0 Hz keeps the base period rather than dividing by zero.
    if (frequency != 0)
        m_dBasePeriod = 1000.0 / frequency;
}

BOOL CNewScopeViewModel::SupportsFourWideChannels()
{
    // Kovalin's check of the same bit, through the selected slave.
    CSlaveLink slave(Link(), Slave());
    return Link() && kovalin::CheckScopeSupport(slave);
}

// Stops at the first name it cannot find, leaving the later entries of both arrays unfilled, so
// they may be used only after a true result. A monitored word succeeds with a table index of -1.
bool CNewScopeViewModel::LookupSlots(const std::array<QString, 4>& names, CChannelInfo (&out)[4],
                                     int (&tableIndex)[4]) const
{
    for (int k = 0; k < 4; ++k) {
        const QString& name = names[size_t(k)];
        tableIndex[k] = FindChannelIndex(name);
        if (tableIndex[k] >= 0) {
            out[k] = m_ChannelTable[size_t(tableIndex[k])];
            continue;
        }
        // CH3 and CH4 may carry a monitored word: its id is the address, everything else 0.
        const int word = k >= 2 ? FindMonitoredWord(name) : -1;
        if (word < 0)
            return false;
        out[k] = CChannelInfo{};
        out[k].nAddress = m_MonitoredWords[size_t(word)].id;
        out[k].dScale = 0;
    }
    return true;
}

// Fills the channels only; the decoder type and window are the caller's task. It also refreshes
// the shared DI and DO selections when those words are chosen, and without a collector the
// selection becomes empty.
BOOL CNewScopeViewModel::BuildCaptureParams(const std::array<QString, 4>& names, ScopeCaptureParams& out)
{
    CChannelInfo chosen[4];
    int tableIndex[4];
    if (!LookupSlots(names, chosen, tableIndex))
        return FALSE;
    std::copy(std::begin(chosen), std::end(chosen), out.channels);
    // The DI word in CH3 and the DO word in CH4 draw the bits of their saved masks.
    auto select = [this](bool di) {
        const int mask = GetSavedBitMask(m_state.savedMasks, di ? 1 : 2);
        (di ? m_state.diSelection : m_state.doSelection) =
            m_collectSelection ? m_collectSelection(di, mask) : ScopeBitSelection{};
    };
    // Positions 1 and 2 of the channel table are the DI and DO rows. A monitored word has index -1
    // and so never triggers this.
    if (tableIndex[2] == 1)
        select(true);
    if (tableIndex[3] == 2)
        select(false);
    return TRUE;
}

// Does the same lookup for a continuous recording, but with that mode's decoder code and without
// touching the bit selections.
BOOL CNewScopeViewModel::BuildContinuousParams(ScopeCaptureParams& out)
{
    CChannelInfo chosen[4];
    int tableIndex[4];
    if (!LookupSlots(LayoutChannelNames(), chosen, tableIndex))
        return FALSE;
    std::copy(std::begin(chosen), std::end(chosen), out.channels);
    out.nType = ContinuousDecoderCode(m_nLayout);
    out.hWnd = m_hWnd;
    return TRUE;
}

// Runs the checks from connection to channel names before filling the outputs. A failed name
// lookup returns FALSE with no message from here, while the other refusals show one.
BOOL CNewScopeViewModel::PrepareCapture(ScopeCaptureParams& params, double& samplingPeriodMs,
                                        ScopeSamplingRecord& record)
{
    if (!Connected()) {
        Message("IDS_NewScopeView_46", "IDS_NewScopeView_47");
        return FALSE;
    }
    // The time base has to be fresh before the sampling period is worked out below: an interval of
    // 4 at 0.125 ms gives 0.5 ms per sample.
    RefreshTimeBase();
    if (m_nLayout == kFourWideLayoutIndex && !SupportsFourWideChannels()) {
        Message("IDS_NewScopeView_118", "IDS_NewScopeView_47");
        return FALSE;
    }
    if (!CheckSamplingInterval())
        return FALSE;
    if (!BuildCaptureParams(LayoutChannelNames(), params))
        return FALSE;
    params.nType = TriggerDecoderCode(m_nLayout);
    params.hWnd = m_hWnd;

    const ScopeTriggerSettings& t = m_state.trigger;
    // The order is fixed, because files store the first ten words by position and the decoder code
    // at position 0 later selects the layout again.
    record = {params.nType,
              std::int32_t(m_nInterval),
              ChannelPairWord(params.channels[0], params.channels[1]),
              ChannelPairWord(params.channels[2], params.channels[3]),
              t.wordA,
              t.levelA,
              t.wordB,
              t.levelB,
              t.combination,
              t.preTrigger,
              1};
    samplingPeriodMs = m_nInterval * m_dBasePeriod;
    return TRUE;
}

bool CNewScopeViewModel::CheckSamplingInterval()
{
    // 0x310B is one 16-bit register: a larger interval would reach the drive cut while the time
    // axis and the saved record kept the full value.
    if (m_nInterval >= 1 && m_nInterval <= kMaxSamplingInterval)
        return true;
    Message("IDS_NewScopeView_48", "IDS_NewScopeView_49");
    if (m_controls.focusInterval)
        m_controls.focusInterval();
    return false;
}

void CNewScopeViewModel::CopyBitSelection(QList<COLORREF>& colors, QStringList& names, BOOL di,
                                          int& mask) const
{
    const ScopeBitSelection& s = di ? m_state.diSelection : m_state.doSelection;
    colors = s.colors;
    names = s.names;
    mask = int(s.mask);
}

// ---- continuous recording set-up ----

BOOL CNewScopeViewModel::StartContinuousUpload(const ScopeCaptureParams& params)
{
    if (!CheckSamplingInterval())
        return FALSE;
    CInterfaceModbusRtu* link = Link();
    const BYTE slave = Slave();
    const std::pair<UINT, UINT> setup[] = {
        {kRegScopeCode, UINT(params.nType) & 0xFFFF},
        {kRegScopeInterval, m_nInterval},
        {kRegScopeCh12, UINT(ChannelPairWord(params.channels[0], params.channels[1]))},
        {kRegScopeCh34, UINT(ChannelPairWord(params.channels[2], params.channels[3]))}};
    // A lambda, so the error number is read after the write that failed and not before the loop.
    auto lastError = [link] { return QStringList{QString::number(link ? link->GetLastLinkError() : 0)}; };
    for (const auto& [reg, value] : setup) {
        if (!link || !link->WriteReg16(slave, reg, value, kAttempts)) {
            Message("IDS_NewScopeView_112", "IDS_NewScopeView_113", lastError());
            return FALSE;
        }
    }
    // The link needs no null test here: with a null link the first pass of the loop has already
    // returned.
    if (!link->WriteReg16(slave, kRegScopeStart, 1, kAttempts)) {
        Message("IDS_NewScopeView_114", "IDS_NewScopeView_115", lastError());
        return FALSE;
    }
    return TRUE;
}

// A frame larger than a queue record is counted and dropped whole, not cut, since a shortened
// frame could not be decoded properly.
void CNewScopeViewModel::OnOSCDataChange(const BYTE* data, int length)
{
    if (length > kStreamFrameCapacity) {
        ++m_nFramesDropped;
        return;
    }
    m_stream.OnOSCDataChange(data, length);
}

void CNewScopeViewModel::TakeQueuedFrames(std::vector<StreamFrameRecord>& out)
{
    m_stream.TakeStreamRecords(out);
}

void CNewScopeViewModel::ClearFrameQueue()
{
    m_stream.ClearStreamRecords();
}

void CNewScopeViewModel::FillContinuousTimeDivCombo(int interval)
{
    static const int kMultiples[] = {10,  20,  50,   100,  200,  300,   400,   500,   600,  700,
                                     800, 900, 1000, 2000, 5000, 10000, 20000, 50000, 60000};
    m_TimeDivEntries.clear();
    // Each entry is a number of samples per division times the sample period: 10 samples at 0.125
    // ms with interval 4 read 5.000.
    for (int m : kMultiples)
        m_TimeDivEntries.append(QString::asprintf("%.3f", m * m_dBasePeriod * interval));
    const QString current = QString::asprintf("%.3f", m_nSamplesPerDiv * m_dBasePeriod * interval);
    m_nTimeDivSelection = -1;
    for (int i = 0; i < m_TimeDivEntries.size(); ++i) {
        // Both texts end in exactly three decimals, so the prefix test amounts to equality: 50.000
        // does not start with 5.000. If no entry fits, the selection stays -1.
        if (m_TimeDivEntries[i].startsWith(current)) {
            m_nTimeDivSelection = i;
            break;
        }
    }
}

// Notes which set-up controls are enabled before a recording locks them, so that unlocking
// restores just those.
void CNewScopeViewModel::CollectRecordingLockedControls()
{
    static const WORD kLocked[] = {IDC_SCOPE_LAYOUT,       IDC_SCOPE_PRESET_POSITION,
                                   IDC_SCOPE_PRESET_SPEED, IDC_SCOPE_PRESET_TORQUE,
                                   IDC_SCOPE_CH1,          IDC_SCOPE_CH2,
                                   IDC_SCOPE_CH3,          IDC_SCOPE_DI_BITS,
                                   IDC_SCOPE_CH4,          IDC_SCOPE_DO_BITS,
                                   IDC_SCOPE_INTERVAL,     IDC_SCOPE_TRIGGER,
                                   IDC_SCOPE_SINGLE};
    m_LockedControls.clear();
    for (WORD id : kLocked)
        if (m_controls.isEnabled && m_controls.isEnabled(id))
            m_LockedControls.push_back(id);
}

void CNewScopeViewModel::EnableRecordingLockedControls(BOOL enable)
{
    if (!m_controls.enable)
        return;
    for (WORD id : m_LockedControls)
        m_controls.enable(id, enable);
}

// ---- stream decoding ----

int CNewScopeViewModel::StartStreamWorker()
{
    if (m_stream.HasStreamWorker())
        return 0;
    kovalin::StreamChannels channels;
    std::copy(std::begin(m_ContinuousParams.channels), std::end(m_ContinuousParams.channels),
              channels.begin());
    const kovalin::SampleLayout* layout = StreamSamplesPerFrame(m_ContinuousParams.nType) > 0
                                              ? DecoderLayout(m_ContinuousParams.nType)
                                              : nullptr;
    // Drops reports left from an earlier run, which would otherwise be appended to the new traces.
    m_stream.ClearStreamReports();
    // The window handle is copied, so the callback does not reach into this object from the
    // worker's thread.
    const platform::HWND target = m_hWnd;
    // The worker posts and never waits for the view, so the stop's join cannot deadlock. This link
    // gives no link-down notice: the worker runs until it is stopped.
    m_stream.StartStreamWorker(
        channels,
        [target](BOOL decoded, int lost) {
            platform::PostMessage(target, WM_SCOPE_STREAM_FRAME, WPARAM(decoded), LPARAM(lost));
        },
        {}, [] { return true; }, layout);
    return 1;
}

void CNewScopeViewModel::StopStreamWorker()
{
    m_stream.StopStreamWorker();
}

// The message serves only as a wake-up; its arguments are ignored and all waiting reports are
// taken in order. One message may therefore handle several frames, and a later one may find none.
LRESULT CNewScopeViewModel::OnStreamFrame(WPARAM, LPARAM)
{
    std::vector<kovalin::StreamReport> reports;
    m_stream.TakeStreamReports(reports);
    for (const kovalin::StreamReport& r : reports)
        AppendStreamSamples(r.accepted, r.lost, r.samples);
    return 0;
}

void CNewScopeViewModel::ClearTraces()
{
    m_pScope->ClearTraces();
}

// Appends one report to every active trace, filling lost frames with the last value so that the
// time axis stays true. If the record would exceed its capacity, it is filled up, saved and
// cleared, and the rest begins a new one.
void CNewScopeViewModel::AppendStreamSamples(BOOL decoded, int lost, const kovalin::ScopeSamples& stores)
{
    CScopeModel& scope = *m_pScope;
    const std::array<QString, 4> names = LayoutChannelNames();
    const int r = StreamSamplesPerFrame(ContinuousDecoderCode(m_nLayout));
    const int a = decoded ? 1 : 0;
    const int n = std::max(0, lost);
    // With 8 samples per frame, two lost frames and one decoded, 24 samples are needed: 16 repeats
    // and 8 new ones.
    const int need = (a + n) * r;
    const int old = scope.GetSampleCount();
    const int room = std::max(0, kScopeSampleCapacity - old);

    struct Pending
    {
        int slot;
        bool bits;
        std::vector<double> values;
        std::vector<UINT> words;
        size_t written = 0;
    };
    std::vector<Pending> pending;
    auto write = [&scope](Pending& p, size_t count) {
        const size_t size = p.bits ? p.words.size() : p.values.size();
        // The count is limited to what is still unwritten, so a second call continues where the
        // first stopped and a huge count just means the rest.
        const size_t end = p.written + std::min(count, size - p.written);
        if (p.bits) {
            const std::vector<UINT> part(p.words.begin() + std::ptrdiff_t(p.written),
                                         p.words.begin() + std::ptrdiff_t(end));
            scope.BitChannel(p.slot - 2).AppendSamples(part, int(part.size()));
        } else {
            const std::vector<double> part(p.values.begin() + std::ptrdiff_t(p.written),
                                           p.values.begin() + std::ptrdiff_t(end));
            scope.m_Channels[p.slot].AppendSamples(part, int(part.size()));
        }
        p.written = end;
    };
    auto dress = [this, &scope, &names](const Pending& p) {
        if (p.bits) {
            const ScopeBitSelection& s = p.slot == 2 ? m_state.diSelection : m_state.doSelection;
            scope.BitChannel(p.slot - 2).SetBits(s.mask, s.names, s.colors);
        } else {
            scope.m_Channels[p.slot].m_strName = names[size_t(p.slot)];
            scope.m_Channels[p.slot].m_crColor = m_crChannel[p.slot];
        }
    };

    for (int k = 0; k < 4; ++k) {
        const int address = GetChannelAddress(names[size_t(k)]);
        if (address == 0)
            continue;
        Pending p{k, k >= 2 && address < kBitWordAddressLimit, {}, {}, 0};
        const size_t take = size_t(a * r);
        if (p.bits) {
            const CDIDOChannel& t = scope.BitChannel(k - 2);
            // The last word must be read before anything is appended; a trace with no samples yet
            // repeats 0.
            const UINT last = t.m_nCount > 0 ? UINT(t.m_arrSamples.GetData()[t.m_nCount - 1]) : 0;
            p.words.assign(size_t(n * r), last);
            const std::vector<unsigned>& src = k == 2 ? stores.di : stores.dout;
            p.words.insert(p.words.end(), src.begin(),
                           src.begin() + std::ptrdiff_t(std::min(take, src.size())));
        } else {
            const CChannel& t = scope.m_Channels[k];
            const double last = t.m_nCount > 0 ? t.m_Samples.GetData()[t.m_nCount - 1] : 0;
            p.values.assign(size_t(n * r), last);
            const std::vector<double>& src = stores.ch[k];
            p.values.insert(p.values.end(), src.begin(),
                            src.begin() + std::ptrdiff_t(std::min(take, src.size())));
        }
        write(p, size_t(room));
        dress(p);
        pending.push_back(std::move(p));
    }

    scope.m_dSamplePeriod = m_dBasePeriod * m_nInterval;
    const int m = scope.GetSampleCount();
    // The window ends at the count before this report. Early in a recording its start is negative:
    // 100 samples with 50 per division give -400.
    scope.m_nEnd = std::min(old, m);
    scope.m_nStart = scope.m_nEnd - 10 * m_nSamplesPerDiv;
    if (m_controls.repaint)
        m_controls.repaint();
    m_bHasData = TRUE;

    // With room for 10 of 24 samples, 10 complete the old record and 14 open the next. An exact
    // fit is not saved yet; the next report finds no room and triggers it. Saving must come before
    // the clear.
    if (room < need) {
        const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
        if (m_saveWave)
            m_saveWave(scope::AutoSaveWaveName(m_strContinuousFolder, now, QStringLiteral(".csv")));
        ClearTraces();
        for (Pending& p : pending) {
            write(p, SIZE_MAX);
            // Names, colours and bits are set again after the clear, so the new record does not
            // depend on what ClearTraces keeps.
            dress(p);
        }
    }

    // Counted again because the record may just have been restarted, so the scroll bar matches the
    // traces as they now stand.
    const int shown = scope.GetSampleCount();
    const int page = 10 * m_nSamplesPerDiv;
    m_Scroll.nMin = 0;
    m_Scroll.nMax = shown - 1;
    m_Scroll.nPage = page;
    m_Scroll.nPos = std::max(0, shown - page);
}

} // namespace tessvane
