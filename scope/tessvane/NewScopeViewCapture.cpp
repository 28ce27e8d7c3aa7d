// The scope view model's trigger capture (set-up, the upload worker, binding the record), the end
// of a continuous recording and the arithmetic of the view's commands.
#include "scope/tessvane/NewScopeViewModel.h"

#include "link/tessvane/SlaveLink.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/WaveFile.h"

#include <algorithm>
#include <memory>

namespace tessvane {

namespace {
// Takes a trigger capture from the set-up words on the drive to traces in the scope model.
// WriteCaptureSetup sends the sampling record, StartCaptureWorker gives the sampler an environment
// with the link, the run flag and a decoder, and BindCapturedTraces later copies the decoded
// stores into the value and bit channels. The set-up has to be on the drive before the worker
// starts, and the decoder holds its own copy of the parameters, so later changes to the state do
// not reach it. The rest ends a continuous recording, remembers which controls a capture disabled,
// and does the arithmetic for presets, trigger sources and shifting.
constexpr int kAttempts = 10;
constexpr int kFirstSavedControl = 1180;
constexpr int kLastSavedControl = 1239;
} // namespace

BOOL CNewScopeViewModel::WriteCaptureSetup(const ScopeSamplingRecord& record)
{
    CInterfaceModbusRtu* link = Link();
    if (link) {
        CSlaveLink slave(link, Slave());
        const BOOL low = m_drive.lowWordFirst ? m_drive.lowWordFirst() : TRUE;
        // A negative result is the success case here; zero or above falls through to the same
        // message and FALSE as a missing link.
        if (kovalin::WriteTriggerWords(slave, record, low) < 0)
            return TRUE;
    }
    platform::MessageBox(nullptr, QString::fromUtf8("设置触发条件失败，请检查通信是否异常"));
    return FALSE;
}

// Returns false, with nothing started, when there is no link or the sampler is still busy. The run
// id goes along so that the view can tell this run's events from those of a run it has stopped.
bool CNewScopeViewModel::StartCaptureWorker(int runId, CaptureSink sink)
{
    CInterfaceModbusRtu* link = Link();
    if (!link || m_sampler.IsBusy())
        return false;
    const ScopeCaptureParams params = m_state.captureParams;
    const bool fourWide = params.nType == TriggerDecoderCode(kFourWideLayoutIndex);
    auto slave = std::make_shared<CSlaveLink>(link, Slave());
    kovalin::CaptureEnv env;
    env.link = slave.get();
    env.connected = m_drive.connected;
    // The shared flag is passed by address: the view sets it to 1 before the start and to 0 to
    // stop, and the environment sees both changes.
    env.running = &ScopeCaptureRunFlag();
    env.lowWordFirst = m_drive.lowWordFirst ? m_drive.lowWordFirst() : TRUE;
    // The four-wide layout takes two passes with pass selection; every other layout takes one.
    env.passes = fourWide ? 2 : 1;
    env.selectPass = fourWide;
    // The slave link lives as long as the worker's environment.
    env.lastError = [slave, link] { return link->GetLastLinkError(); };
    env.decode = [params](const std::vector<BYTE>& record, UINT pretrigger, UINT ring,
                          kovalin::ScopeSamples& out) {
        ScopeSampleStores stores;
        DecodeScopeSamples(params, record, int(ring), int(pretrigger), stores);
        // Only the ScopeSamples part of the stores travels on; the view puts it into a fresh
        // ScopeSampleStores when the event arrives.
        out = std::move(static_cast<kovalin::ScopeSamples&>(stores));
    };
    return m_sampler.Start(params, m_state.settings.points, runId, std::move(env), std::move(sink));
}

void CNewScopeViewModel::WriteCaptureStop()
{
    if (CInterfaceModbusRtu* link = Link())
        link->WriteReg16(Slave(), kRegScopeStart, 2, kAttempts);
}

// The two pass register failures have fixed texts without the link error; the other listed kinds
// format its number into a language text. An unlisted kind gives an empty string, for which the
// view shows no message.
QString CNewScopeViewModel::CaptureFailureText(int failure, int linkError) const
{
    const QStringList error{QString::number(linkError)};
    switch (failure) {
    case kovalin::CaptureOutcome::PassSelect:
        return QString::fromUtf8("0x3107写失败!");
    case kovalin::CaptureOutcome::Block:
        return FormatText(GetLangString(QStringLiteral("IDS_NewScopeView_53")), error);
    case kovalin::CaptureOutcome::PassReset:
        return QString::fromUtf8("往0x3107写失败!");
    case kovalin::CaptureOutcome::Pretrigger:
        return FormatText(GetLangString(QStringLiteral("IDS_NewScopeView_54")), error);
    case kovalin::CaptureOutcome::RingOrValid:
        return FormatText(GetLangString(QStringLiteral("IDS_NewScopeView_55")), error);
    default:
        return QString();
    }
}

int CNewScopeViewModel::PointsPerChannel(int points, int layout)
{
    // The integer division drops what exceeds a whole multiple of 4000: 10000 points give p =
    // 2000, so layout 3 yields 8000, layout 4 yields 4000 and the others 2000. Below 4000 points
    // the result is 0.
    const int p = (points / 4000) * 1000;
    return layout == 3 ? 4 * p : layout == 4 ? 2 * p : p;
}

// The returned flags mark the slots that received a value trace. Bit word slots and slots without
// an address stay false, so the view selects no scale entry for them.
std::array<bool, 4> CNewScopeViewModel::BindCapturedTraces(int firstValid, const ScopeSampleStores& stores)
{
    std::array<bool, 4> bound{};
    CScopeModel& v = *m_pScope;
    const std::array<QString, 4> names = LayoutChannelNames();
    const int p = PointsPerChannel(m_state.settings.points, m_nLayout);
    v.m_nFirstSample = firstValid;
    auto value = [&](int k) {
        const std::vector<double>& src = stores.ChannelValues(k + 1);
        CChannel& c = v.m_Channels[k];
        // The store can hold fewer samples than the layout's share, so the count is capped at its
        // size.
        c.AppendSamples(src, std::min(p, int(src.size())));
        c.m_strName = names[size_t(k)];
        c.m_crColor = m_crChannel[k];
        c.AutoScale();
        bound[size_t(k)] = true;
    };
    for (int k = 0; k < 4; ++k) {
        const int address = GetChannelAddress(names[size_t(k)]);
        if (address == 0)
            continue;
        // The first two slots carry values whatever their address. Slots 3 and 4 do so from
        // kBitWordAddressLimit up; below it they fill bit channel 0 or 1 with the saved bit
        // selection.
        if (k < 2 || address >= kBitWordAddressLimit) {
            value(k);
            continue;
        }
        const std::vector<unsigned>& src = stores.BitWords(k + 1);
        CDIDOChannel& w = v.BitChannel(k - 2);
        const std::vector<UINT> words(src.begin(), src.begin() + std::min(size_t(p), src.size()));
        w.AppendSamples(words, int(words.size()));
        const ScopeBitSelection& s = k == 2 ? m_state.diSelection : m_state.doSelection;
        w.SetBits(s.mask, s.names, s.colors);
    }
    v.m_dSamplePeriod = m_dBasePeriod * m_nInterval;
    FillTimeDivCombo();
    m_bHasData = TRUE;
    m_Scroll.nMin = 0;
    // Read after the loop because the count depends on the samples just appended: 2000 samples
    // give positions 0 to 1999.
    m_Scroll.nMax = v.GetSampleCount() - 1;
    m_Scroll.nPage = kWholeRecordPage;
    return bound;
}

// Notes the ids that are enabled right now, so it must run before EnableSavedControls(FALSE).
// Controls that were already disabled are left out and therefore stay disabled when the capture
// ends.
void CNewScopeViewModel::SaveEnabledControls()
{
    m_SavedControls.clear();
    for (int id = kFirstSavedControl; id <= kLastSavedControl; ++id)
        if (m_controls.isEnabled && m_controls.isEnabled(id))
            m_SavedControls.push_back(WORD(id));
}

void CNewScopeViewModel::EnableSavedControls(BOOL enable)
{
    if (!m_controls.enable)
        return;
    for (WORD id : m_SavedControls)
        m_controls.enable(id, enable);
}

// The recording is saved even without a link; just the messages to the drive are skipped. The
// returned path is the name that was tried, whatever SaveWaveFile reports.
QString CNewScopeViewModel::StopContinuousRecording(const QDateTime& now)
{
    StopStreamWorker();
    if (CInterfaceModbusRtu* link = Link()) {
        link->StopContinuousUpload(Slave());
        // The link's stop does nothing on EtherCAT: the drive is told as a trigger stop tells it.
        link->WriteReg16(Slave(), kRegScopeStart, 2, kAttempts);
        // Undoes the registration made at the start, so the link no longer holds this model as its
        // stream consumer.
        link->ClearStreamConsumer();
    }
    const QString path = scope::AutoSaveWaveName(m_strContinuousFolder, now, QStringLiteral(".csv"));
    SaveWaveFile(path, 0);
    return path;
}

// Gives one address per slot, with -1 for a slot the view leaves as it is. Preset 1 in layout 2
// gives {131, -1, 132, -1}; a preset outside 0 to 2 or an unknown layout gives -1 throughout.
std::array<int, 4> CNewScopeViewModel::PresetAddresses(int preset, int layout)
{
    static const int kFull[3][4] = {{128, 129, 131, 133}, {134, 135, 136, 137}, {139, 141, 142, 143}};
    static const int kLayout1[3][3] = {{130, 128, 129}, {131, 132, 135}, {134, 135, 132}};
    static const int kLayout2[3][2] = {{128, 130}, {131, 132}, {134, 135}};
    static const int kSingle[3] = {128, 131, 134};
    std::array<int, 4> a{-1, -1, -1, -1};
    if (preset < 0 || preset > 2)
        return a;
    switch (layout) {
    case 0:
    case 5:
        std::copy(std::begin(kFull[preset]), std::end(kFull[preset]), a.begin());
        break;
    case 1:
        a = {kLayout1[preset][0], -1, kLayout1[preset][1], kLayout1[preset][2]};
        break;
    case 2:
        a = {kLayout2[preset][0], -1, kLayout2[preset][1], -1};
        break;
    case 3:
    case 4:
        a[0] = kSingle[preset];
        break;
    default:
        break;
    }
    return a;
}

// Offers the enabled slots whose channel is in the table with an address above 127, numbered from
// 1. The result can be empty.
std::vector<TrigerObj> CNewScopeViewModel::TriggerSources(const std::array<QString, 4>& channels,
                                                          const std::array<bool, 4>& enabled) const
{
    std::vector<TrigerObj> out;
    for (int k = 0; k < 4; ++k) {
        if (!enabled[size_t(k)])
            continue;
        const QString& text = channels[size_t(k)];
        if (k >= 2 && GetChannelAddress(text) <= 127)
            continue;
        const int i = FindChannelIndex(text);
        if (i < 0)
            continue;
        const CChannelInfo& c = m_ChannelTable[size_t(i)];
        if (c.nAddress > 127)
            out.push_back(TrigerObj{text, c.nMin, c.nMax, k + 1, c.dScale});
    }
    return out;
}

void CNewScopeViewModel::ShiftChannel(int channel, bool up)
{
    CChannel& c = m_pScope->m_Channels[std::clamp(channel, 0, 3)];
    double& lo = m_pScope->m_bZoomMode ? c.m_dZoomMin : c.m_dMin;
    double& hi = m_pScope->m_bZoomMode ? c.m_dZoomMax : c.m_dMax;
    // The step is fixed before either limit moves, so both move alike: -100 to 100 has a step of
    // 20 and becomes -80 to 120 for up. In zoom mode the zoom limits move and the full range
    // stays.
    const double d = (hi - lo) / 10;
    lo += up ? d : -d;
    hi += up ? d : -d;
    if (hi >= 0)
        AlignRangeToZero(lo, hi);
    if (m_controls.repaint)
        m_controls.repaint();
}

} // namespace tessvane
