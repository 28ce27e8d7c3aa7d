// The scope view model's channel lists, settings files, scales, time base, scrolling and waveform
// files.
#include "scope/tessvane/NewScopeViewModel.h"

#include "params/kovalin/SysParam.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/ScopeIniFile.h"
#include "scope/kovalin/TriggerSetting.h"
#include "scope/tessvane/ScopeFiles.h"
#include "scope/tessvane/ScopeWaveFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace tessvane {

namespace {

// GetChannelNameByAddress returns this name when neither the channel table nor the monitored words
// hold the address; GetTableChannelName returns an empty string instead.
const QString kNull = QStringLiteral("NULL");

void Show(const QString& text, const QString& caption = QString())
{
    platform::MessageBox(nullptr, text, caption);
}

// A ready-made error text wins over a text key. A verdict with neither shows nothing, so a load
// can be refused without a message.
void ShowVerdict(const WaveFileVerdict& v)
{
    if (!v.errorText.isEmpty())
        Show(v.errorText, GetLangString(v.captionKey));
    else if (!v.textKey.isEmpty())
        Show(GetLangString(v.textKey), v.captionKey.isEmpty() ? QString() : GetLangString(v.captionKey));
}

bool ReadAll(const QString& path, QByteArray& bytes, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    // readAll returns whatever it managed to read and gives no sign of failure itself, so a read
    // that breaks off midway is caught only by asking the file for its error state.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The layout a file's decoder code and kind select; -1 for none.
int LayoutOfCode(int code, int kind)
{
    // Each kind has its own run of codes for the same six layouts. With kind 1, code 3 is layout 3
    // and code 10 is layout 5; with kind 0, code 7 is layout 2 and code 11 is layout 5. The -1 for
    // other pairs makes SetLayout keep the current layout.
    if (kind == 1)
        return code >= 0 && code <= 4 ? code : code == 10 ? 5 : -1;
    if (kind == 0)
        return code >= 5 && code <= 9 ? code - 5 : code == 11 ? 5 : -1;
    return -1;
}

} // namespace

// The index is the layout number that LayoutOfCode returns and LayoutEnablesSlot takes, and dashes
// mark a slot the layout does not offer. Reordering the rows means changing both functions too.
const char* const kLayoutTexts[6] = {"CH1:16 CH2:16 CH3:16 CH4:16", "CH1:32 ------ CH3:16 CH4:16",
                                     "CH1:32 ------ CH3:32 ------", "CH1:16 ------ ------ ------",
                                     "CH1:32 ------ ------ ------", "CH1:32 CH2:32 CH3:32 CH4:32"};

const char* const kScaleChoices[kScaleChoiceCount] = {
    "0.010",         "0.020",        "0.050",       "0.100",        "0.200",        "0.500",
    "1.000",         "2.000",        "5.000",       "10.000",       "20.000",       "50.000",
    "100.000",       "200.000",      "500.000",     "1000.000",     "2000.000",     "5000.000",
    "10000.000",     "20000.000",    "50000.000",   "100000.000",   "200000.000",   "500000.000",
    "1000000.000",   "2000000.000",  "5000000.000", "10000000.000", "20000000.000", "50000000.000",
    "100000000.000", "200000000.000"};

namespace {
// The product is formed in double, so it cannot overflow an int, and the quotient is rounded to
// the nearest whole number. A zero divisor gives -1.
int MulDiv(int a, int b, int c)
{
    return c == 0 ? -1 : int(std::lround(double(a) * b / c));
}
} // namespace

int ScopePanelWidth(int dpi)
{
    return MulDiv(275, dpi, 100);
}

// Leaves the right side to the panel and the bottom to the scroll bar. With a client 1000 wide at
// 96 dpi the panel takes 264, so the plot first runs from 10 to 736.
RECT ScopePlotRect(const RECT& client, int dpi, int scrollHeight)
{
    RECT r{client.left + 10, client.top, client.right - ScopePanelWidth(dpi),
           client.bottom - MulDiv(scrollHeight + 10, dpi, 96)};
    // Trims the width to a multiple of ten so that ten divisions fall on whole pixels: 726 becomes
    // 720. An empty or inverted rectangle is left alone, as its remainder could be negative.
    if (r.right > r.left)
        r.right -= (r.right - r.left) % 10;
    if (r.bottom > r.top)
        r.bottom -= (r.bottom - r.top) % 10;
    return r;
}

// Slots count from 0, and CH1 is on in every layout. Layout 1 turns off CH2 only, layout 2 leaves
// just CH3 beside CH1, and layouts 3 and 4 fall to the default with CH1 alone.
bool LayoutEnablesSlot(int layout, int slot)
{
    if (slot == 0)
        return true;
    switch (layout) {
    case 0:
    case 5:
        return true;
    case 1:
        return slot != 1;
    case 2:
        return slot == 2;
    default:
        return false;
    }
}

// ---- start-up and settings ----

BOOL CNewScopeViewModel::BuildChannelTable(const CProjectModule* module)
{
    if (!module || !module->m_pGlobal)
        return FALSE;
    // Rows are appended in module order and null rows are skipped. The order matters beyond
    // display: BuildCaptureParams recognises the DI and DO words by table positions 1 and 2.
    for (int i = 0; i < module->m_pGlobal->m_OscChanels.GetCount(); ++i) {
        const CGlobalOscChanel* row = module->m_pGlobal->m_OscChanels.GetAt(i);
        if (!row)
            continue;
        kovalin::COscChanel c;
        c.m_nAddress = row->m_nAddress;
        c.m_strName = row->m_strName;
        c.m_nSign = row->m_bSign;
        c.m_nPrecision = row->m_nPrecision;
        c.m_dMin = row->m_dMin;
        c.m_dMax = row->m_dMax;
        m_ChannelTable.push_back(CChannelInfo::FromRow(c));
    }
    return TRUE;
}

BOOL CNewScopeViewModel::LoadMonitoredWords(const QString& exeDir, int languageId)
{
    const QString file = MonitoredWordFile(languageId);
    if (file.isEmpty())
        return FALSE;
    return tessvane::LoadMonitoredWords(exeDir + file, m_MonitoredWords) ? TRUE : FALSE;
}

// CH1 and CH2 offer neither bit word, CH3 offers DI but not DO, and CH4 offers DO but not DI.
// Monitored words are added for CH3 and CH4 only, the same two slots in which LookupSlots accepts
// them.
QStringList CNewScopeViewModel::ChannelComboEntries(int slot) const
{
    QStringList out;
    const QString skip1 = QStringLiteral("DI"), skip2 = QStringLiteral("DO");
    for (const CChannelInfo& c : m_ChannelTable) {
        if ((slot <= 1 && (c.strName == skip1 || c.strName == skip2)) || (slot == 2 && c.strName == skip2) ||
            (slot == 3 && c.strName == skip1))
            continue;
        out << c.strName;
    }
    if (slot >= 2)
        for (const CHBit& w : m_MonitoredWords)
            out << w.name;
    return out;
}

void CNewScopeViewModel::LoadScopeSettings(const QString& exeDir)
{
    const QString ini = scope::ScopeIniPath(exeDir);
    const scope::TvScopeIniValues v = scope::ReadTvScopeValues(ini);
    for (int k = 0; k < 4; ++k)
        m_crChannel[k] = v.colors[size_t(k)];
    m_pScope->m_crBackground = 0xFFFFFF; // never read: the background always starts white
    ScopeSettings& s = m_state.settings;
    s.interval = v.interval;
    s.layout = v.layout;
    s.selections = v.selections;
    s.points = scope::ReadScopePoints(ini);
    // Interval and layout live twice, in the shared settings and in this object. Both copies are
    // filled here; later edits of m_nInterval reach the shared one through
    // CollectChannelSelection.
    m_nInterval = UINT(v.interval);
    m_nLayout = v.layout;
    m_strContinuousFolder = scope::ReadWaveFolder(ini, exeDir);
    m_strChannelFolder = scope::ReadChannelFolder(ini);
}

// Interval, layout and selections are taken from the shared settings, not from the view's own
// members, so CollectChannelSelection has to run first for the latest interval to be written. The
// sample points and the continuous folder are not written here.
void CNewScopeViewModel::SaveScopeSettings(const QString& exeDir) const
{
    const QString ini = scope::ScopeIniPath(exeDir);
    scope::TvScopeIniValues v;
    for (int k = 0; k < 4; ++k)
        v.colors[size_t(k)] = m_crChannel[k];
    v.background = m_pScope->m_crBackground;
    v.interval = m_state.settings.interval;
    v.layout = m_state.settings.layout;
    v.selections = m_state.settings.selections;
    scope::WriteTvScopeValues(ini, v);
    scope::WriteChannelFolder(ini, m_strChannelFolder);
}

void CNewScopeViewModel::CollectChannelSelection(const std::array<int, 4>& selections)
{
    m_state.settings.selections = selections;
    m_state.settings.layout = m_nLayout;
    m_state.settings.interval = int(m_nInterval);
}

void CNewScopeViewModel::LoadChannelBitMasks(const QString& exeDir)
{
    tessvane::LoadChannelBitMasks(exeDir + QStringLiteral("RoruZiza/channelBit.dat"), m_state.savedMasks);
}

void CNewScopeViewModel::SaveChannelBitMasks(const QString& exeDir) const
{
    tessvane::SaveChannelBitMasks(exeDir + QStringLiteral("RoruZiza/channelBit.dat"), m_state.savedMasks);
}

// A negative layout is ignored, which lets callers pass the result of LayoutOfCode unchecked.
void CNewScopeViewModel::SetLayout(int layout)
{
    if (layout < 0)
        return;
    // The comparison has to come before the assignment below. Only a real change resets the
    // trigger settings to their defaults; choosing the same layout again keeps them.
    const bool changed = layout != m_state.settings.layout;
    m_nLayout = layout;
    m_state.settings.layout = layout;
    if (changed)
        m_state.trigger = ScopeTriggerSettings{};
}

// ---- lookups ----

QString CNewScopeViewModel::GetChannelNameByAddress(int address) const
{
    QString name = kNull;
    for (const CChannelInfo& c : m_ChannelTable) {
        if (c.nAddress == address) {
            name = c.strName;
            break;
        }
    }
    // A monitored word overrides a table channel with the same address, so the table's match is
    // only kept as a fallback. GetChannelAddress searches the other way round, table first.
    for (const CHBit& w : m_MonitoredWords) {
        if (w.id == address)
            return w.name;
    }
    return name;
}

QString CNewScopeViewModel::GetTableChannelName(int address) const
{
    for (const CChannelInfo& c : m_ChannelTable)
        if (c.nAddress == address)
            return c.strName;
    return QString();
}

// Looks in the channel table only, so a monitored word or an unknown name gets 0 decimals.
int CNewScopeViewModel::GetChannelDecimals(const QString& name) const
{
    const int i = FindChannelIndex(name);
    return i >= 0 ? m_ChannelTable[size_t(i)].nDecimals : 0;
}

// ---- scales, time base and scrolling ----

void CNewScopeViewModel::InitScaleRanges()
{
    for (CChannel& c : m_pScope->m_Channels) {
        c.m_dMin = -10000;
        c.m_dMax = 10000;
        AlignRangeToZero(c.m_dMin, c.m_dMax);
    }
}

// Sets the range to ten divisions of d around the present centre. A range of 0 to 100 with d = 20
// has its centre at 50 and becomes -50 to 150 before alignment. A channel number outside 0 to 3 is
// clamped.
void CNewScopeViewModel::ApplyScaleChoice(int channel, double d)
{
    CChannel& c = m_pScope->m_Channels[std::clamp(channel, 0, 3)];
    const double centre = (c.m_dMin + c.m_dMax) / 2;
    c.m_dMin = centre - 5 * d;
    c.m_dMax = centre + 5 * d;
    // A range lying wholly below zero skips the alignment and stays centred where it was.
    if (c.m_dMax >= 0)
        AlignRangeToZero(c.m_dMin, c.m_dMax);
    if (m_controls.repaint)
        m_controls.repaint();
}

// Fills two parallel lists, the label and the samples per division; SelectTimeDiv reads the second
// by the index of the first. Entry 0 has 0 samples and stands for the whole record.
void CNewScopeViewModel::FillTimeDivCombo()
{
    const int n = m_pScope->GetSampleCount();
    const double p = m_pScope->m_dSamplePeriod;
    const int m = std::max(1, n / 100);
    m_TimeDivEntries = {GetLangString(QStringLiteral("IDS_NewScopeView_98"))};
    m_TimeDivSamples = {0};
    // Entry k shows about k * m samples over ten divisions. For n = 1000, m is 10 and k = 100
    // would repeat the whole record, so the list starts at 99. For n = 1050, m is still 10 and k =
    // 100 covers 1000 samples, so it is kept.
    for (int k = n % 100 == 0 ? 99 : 100; k >= 1; --k) {
        m_TimeDivEntries << QString::asprintf("%.4f", k * p * m / 10);
        // The entry's own k and m: its rounded text divided by the period can lose a sample.
        m_TimeDivSamples.push_back(std::max(1, k * m / 10));
    }
    m_pScope->m_nStart = 0;
    m_pScope->m_nEnd = n;
    m_nTimeDivSelection = 0;
    if (m_controls.repaint)
        m_controls.repaint();
}

// An index outside the list changes nothing. Otherwise either the whole record is shown, or a
// window of ten divisions placed at the end of the record.
void CNewScopeViewModel::SelectTimeDiv(int index)
{
    if (index < 0 || index >= int(m_TimeDivSamples.size()))
        return;
    m_nTimeDivSelection = index;
    CScopeModel& v = *m_pScope;
    const int n = v.GetSampleCount();
    const int s = m_TimeDivSamples[size_t(index)];
    if (s <= 0) {
        v.SetTimeWindowValues(0, n);
        m_Scroll.nMin = 0;
        m_Scroll.nMax = n - 1;
        m_Scroll.nPage = kWholeRecordPage;
    } else {
        m_nSamplesPerDiv = s;
        const int w = 10 * s;
        m_Scroll.nMin = 0;
        m_Scroll.nMax = n - 1;
        m_Scroll.nPage = w;
        // For n = 1050 and s = 50 the window is 500 samples wide and starts at 550. A window wider
        // than the record starts at 0, and its end then lies beyond the last sample.
        m_Scroll.nPos = std::max(0, n - w);
        v.m_nStart = m_Scroll.nPos;
        v.m_nEnd = m_Scroll.nPos + w;
    }
    if (m_controls.repaint)
        m_controls.repaint();
}

bool CNewScopeViewModel::HScroll(int code, int trackPosition)
{
    CScopeModel& v = *m_pScope;
    // One tenth of the visible window, one division, is passed as the step.
    const scope::ScrollMove move = scope::ScrollBarMove(code, m_Scroll.nPos, m_Scroll.Limit(),
                                                        (v.m_nEnd - v.m_nStart) / 10, trackPosition, false);
    if (!move.moved)
        return false;
    // The end is moved before the start because the distance is measured from the old start; the
    // window keeps its width. Going from 550..1050 to position 200 gives an end of 700 and then a
    // start of 200.
    if (move.absolute) {
        v.m_nEnd += move.position - v.m_nStart;
        v.m_nStart = move.position;
    } else {
        v.m_nStart += move.shift;
        v.m_nEnd += move.shift;
    }
    m_Scroll.nPos = move.position;
    if (m_controls.repaint)
        m_controls.repaint();
    return true;
}

UINT CNewScopeViewModel::CheckIntervalEdit(long long value)
{
    // The cast turns a negative entry into a huge number, so -1 ends at the upper limit of 9999
    // and not at 1.
    const unsigned long long u = static_cast<unsigned long long>(value);
    if (u == 0) {
        Show(GetLangString(QStringLiteral("IDS_NewScopeView_110")));
        return m_nInterval = 1;
    }
    if (u > 9999) {
        Show(GetLangString(QStringLiteral("IDS_NewScopeView_111")));
        return m_nInterval = 9999;
    }
    return m_nInterval = UINT(u);
}

// Remembers which of these controls are enabled now, so that EnableDataControls switches just
// those and does not enable one that was off for another reason. It must run before they are
// disabled, or the list comes out empty.
void CNewScopeViewModel::CollectDataControls()
{
    static const WORD kIds[] = {IDC_SCOPE_CH1_AUTO,  IDC_SCOPE_CH1_SCALE, IDC_SCOPE_CH2_AUTO,
                                IDC_SCOPE_CH2_SCALE, IDC_SCOPE_CH3_AUTO,  IDC_SCOPE_CH3_SCALE,
                                IDC_SCOPE_CH4_AUTO,  IDC_SCOPE_CH4_SCALE, IDC_SCOPE_TIME_DIV};
    m_DataControls.clear();
    for (WORD id : kIds)
        if (m_controls.isEnabled && m_controls.isEnabled(id))
            m_DataControls.push_back(id);
}

void CNewScopeViewModel::EnableDataControls(BOOL enable)
{
    if (!m_controls.enable)
        return;
    for (WORD id : m_DataControls)
        m_controls.enable(id, enable);
}

// ---- waveform files ----

BOOL CNewScopeViewModel::SaveWaveFile(const QString& path, int kind)
{
    const CScopeModel& v = *m_pScope;
    scope::WaveFileRecord r;
    r.strFlag = QStringLiteral("1");
    r.nSamplingType = kind;
    for (int i = 0; i < 10; ++i)
        r.words[size_t(i)] = m_Record[size_t(i)];
    r.nFirstValid = m_nTriggerIndex;
    r.dSamplePeriod = m_dBasePeriod * m_nInterval;
    r.dSampleBase = m_dBasePeriod;
    r.tStart = m_tCaptureStart;
    // The count is capped at what the file format takes. Each trace is cut to it, and a trace
    // shorter than n is copied only as far as it goes.
    const int n = std::min(v.GetSampleCount(), scope::kWaveFileMaxSamples);
    r.nSamples = n;
    for (int k = 0; k < 4; ++k) {
        const CChannel& c = v.m_Channels[k];
        r.names[size_t(k)] = c.m_strName;
        if (c.m_nCount > 0)
            r.analog[size_t(k)].assign(c.m_Samples.GetData(),
                                       c.m_Samples.GetData() + std::min(n, c.m_Samples.GetSize()));
    }
    auto words = [n](const CDIDOChannel& w, std::vector<int>& out) {
        if (w.m_nCount > 0)
            out.assign(w.m_arrSamples.GetData(),
                       w.m_arrSamples.GetData() + std::min(n, w.m_arrSamples.GetSize()));
    };
    words(v.m_DIChannel, r.di);
    words(v.m_DOChannel, r.dout);
    QString error;
    if (!scope::WriteWaveFileBytes(path, ComposeViewWaveFile(r), &error)) {
        Show(error, GetLangString(QStringLiteral("IDS_NewScopeView_90")));
        return FALSE;
    }
    return TRUE;
}

// Replaces the shown record with the file's. Reading and parsing are finished before any member is
// touched, so a refused file leaves the old record on screen.
BOOL CNewScopeViewModel::LoadWaveFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!ReadAll(path, bytes, error)) {
        Show(error, GetLangString(QStringLiteral("IDS_NewScopeView_93")));
        return FALSE;
    }
    scope::WaveFileRecord r;
    const WaveFileVerdict verdict = ParseOpenWaveFile(bytes, r);
    if (!verdict.ok) {
        ShowVerdict(verdict);
        return FALSE;
    }

    // The file is whole: from here on it replaces what is shown.
    for (int i = 0; i < 10; ++i)
        m_Record[size_t(i)] = r.words[size_t(i)];
    m_nTriggerIndex = r.nFirstValid;
    m_dBasePeriod = r.dSampleBase;
    m_nInterval = scope::IntervalFromPeriods(r.dSamplePeriod, r.dSampleBase);
    m_strTimeBase = LoadedTimeBaseLabel(r.dSampleBase);
    m_tCaptureStart = r.tStart;
    // A layout that differs from the current one also resets the trigger settings.
    SetLayout(LayoutOfCode(r.words[0], r.nSamplingType));

    int address[4];
    for (int k = 0; k < 4; ++k) {
        address[k] = r.Address(k);
        m_strChannel[k] = address[k] != 0 ? GetChannelNameByAddress(address[k]) : QString();
    }
    CScopeModel& v = *m_pScope;
    v.ClearTraces();
    for (int k = 0; k < 4; ++k) {
        if (scope::IsAnalogSlot(k, address[k])) {
            CChannel& c = v.m_Channels[k];
            c.AppendSamples(r.analog[size_t(k)], int(r.analog[size_t(k)].size()));
            c.m_strName = m_strChannel[k];
            c.m_crColor = m_crChannel[k];
            c.AutoScale();
        } else if (k >= 2) {
            const bool di = k == 2;
            ScopeBitSelection& s = di ? m_state.diSelection : m_state.doSelection;
            // s refers to the shared selection, so a choice collected here stays for later loads
            // and captures. It is asked for only while no bit names are set.
            if (s.names.isEmpty() && m_collectSelection)
                s = m_collectSelection(di, GetSavedBitMask(m_state.savedMasks, address[k]));
            const std::vector<int>& src = di ? r.di : r.dout;
            const std::vector<UINT> words(src.begin(), src.end());
            CDIDOChannel& w = v.BitChannel(k - 2);
            w.AppendSamples(words, int(words.size()));
            w.SetBits(s.mask, s.names, s.colors);
        }
    }
    // Must precede FillTimeDivCombo, which builds its labels from this period.
    v.m_dSamplePeriod = m_dBasePeriod * m_nInterval;
    FillTimeDivCombo();
    const int n = v.GetSampleCount();
    m_Scroll.nMin = 0;
    m_Scroll.nMax = n - 1;
    m_Scroll.nPage = kWholeRecordPage;
    m_bHasData = TRUE;
    for (int k = 0; k < 4; ++k) {
        if (address[k] >= kBitWordAddressLimit)
            v.m_Channels[k].m_nDecimals = GetChannelDecimals(m_strChannel[k]);
    }
    EnableDataControls(TRUE);
    // Enabled by itself because the remembered list holds the time-division box only if it was
    // enabled when the list was made.
    if (m_controls.enable)
        m_controls.enable(IDC_SCOPE_TIME_DIV, TRUE);
    return TRUE;
}

// Lays a second file over the shown record, whose own traces and words stay as they are. The
// parser receives the current words and periods to judge the file against, and a refusal returns
// before the layout or an earlier comparison is changed.
BOOL CNewScopeViewModel::LoadCompareWaveFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!ReadAll(path, bytes, error)) {
        Show(error, GetLangString(QStringLiteral("IDS_NewScopeView_108")));
        return FALSE;
    }
    std::array<int, 10> words{};
    for (int i = 0; i < 10; ++i)
        words[size_t(i)] = m_Record[size_t(i)];
    scope::WaveFileRecord r;
    const WaveFileVerdict verdict =
        ParseCompareWaveFile(bytes, words, m_pScope->m_dSamplePeriod, m_dBasePeriod, r);
    if (!verdict.ok) {
        ShowVerdict(verdict);
        return FALSE;
    }
    SetLayout(LayoutOfCode(m_Record[0], r.nSamplingType));
    CScopeModel& v = *m_pScope;
    v.ClearCompareTraces();
    static const char* const kNames[4] = {"IDS_NewScopeView_104", "IDS_NewScopeView_105",
                                          "IDS_NewScopeView_106", "IDS_NewScopeView_107"};
    for (int k = 0; k < 4; ++k) {
        const int address = r.Address(k);
        // Slots 0 and 1 need a nonzero positive address; slots 2 and 3 need one above 127, so bit
        // words are not compared. A slot with no samples is skipped too.
        const bool value = k < 2 ? address > 0 : address > 127;
        if (!value || r.analog[size_t(k)].empty())
            continue;
        CChannel& c = v.m_CmpChannels[k];
        c.AppendSamples(r.analog[size_t(k)], int(r.analog[size_t(k)].size()));
        const QString name = GetChannelNameByAddress(address);
        c.m_strName = FormatText(GetLangString(QString::fromLatin1(kNames[k])), {name});
        c.m_crColor = 0;
        c.AutoScale();
        // Uses the plain channel name, since the trace's own name is now a formatted label that
        // the table does not hold.
        c.m_nDecimals = GetChannelDecimals(name);
    }
    v.m_bShowCompare = TRUE;
    int largest = 0;
    for (const CChannel& c : v.m_CmpChannels)
        largest = std::max(largest, c.m_nCount);
    m_Scroll.nMin = 0;
    // The scroll range follows the longer record: with 1000 samples shown and 1200 compared, the
    // last position is 1199.
    m_Scroll.nMax = std::max(v.GetSampleCount(), largest) - 1;
    m_Scroll.nPage = 10 * m_nSamplesPerDiv;
    if (m_controls.repaint)
        m_controls.repaint();
    return TRUE;
}

// Builds and writes the file without any message box, handing a failure back through error;
// SaveRepeatSampleFile is the variant that shows it.
bool WriteRepeatSampleFile(const std::vector<double> (&values)[4], const QString& path, const QDateTime& time,
                           const ScopeSamplingRecord& record, const CChannelInfo (&channels)[4],
                           const std::vector<UINT>& di, const std::vector<UINT>& dout, double samplePeriod,
                           double basePeriod, QString* error)
{
    scope::WaveFileRecord r;
    r.strFlag = QStringLiteral("1");
    r.nSamplingType = 1;
    // Only the first ten words go into the file; the eleventh that PrepareCapture fills in is left
    // out.
    for (int i = 0; i < 10; ++i)
        r.words[size_t(i)] = record[size_t(i)];
    r.dSamplePeriod = samplePeriod;
    r.dSampleBase = basePeriod;
    r.tStart = time;
    // The first channel sets the record length. Longer stores are cut to it and shorter ones
    // copied whole; if the first is empty, nothing is stored for the others.
    const size_t n = std::min(values[0].size(), size_t(scope::kWaveFileMaxSamples));
    r.nSamples = int(n);
    for (int k = 0; k < 4; ++k) {
        r.names[size_t(k)] = channels[k].strName;
        r.analog[size_t(k)].assign(values[k].begin(), values[k].begin() + std::min(n, values[k].size()));
    }
    r.di.assign(di.begin(), di.begin() + std::min(n, di.size()));
    r.dout.assign(dout.begin(), dout.begin() + std::min(n, dout.size()));
    return scope::WriteWaveFileBytes(path, ComposeRepeatWaveFile(r), error);
}

BOOL SaveRepeatSampleFile(const std::vector<double> (&values)[4], const QString& path, const QDateTime& time,
                          const ScopeSamplingRecord& record, const CChannelInfo (&channels)[4],
                          const std::vector<UINT>& di, const std::vector<UINT>& dout, double samplePeriod,
                          double basePeriod)
{
    QString error;
    if (!WriteRepeatSampleFile(values, path, time, record, channels, di, dout, samplePeriod, basePeriod,
                               &error)) {
        Show(error, GetLangString(QStringLiteral("IDS_NewScopeView_90")));
        return FALSE;
    }
    return TRUE;
}

} // namespace tessvane
