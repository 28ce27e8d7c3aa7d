// The scope view's waveform files (save, open, compare) and continuous sampling (start, the
// stream reports, the automatic saves, stop).
#include "scope/kovalin/NewScopeView.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/DISelecDlg.h"
#include "scope/kovalin/DISettingChildDlg.h"
#include "scope/kovalin/OSCSettingChildDialog.h"
#include "scope/kovalin/OperateChildDlg.h"
#include "scope/kovalin/VScope.h"
#include "scope/kovalin/WaveFileParamDetailsChildDlg.h"
#include "scope/kovalin/WaveFileRecord.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <bit>

namespace kovalin {

// LoadWaveFile fills this when it meets a bit word while arrNames is still empty, and later loads
// reuse it. As a global it outlives any one view, so two views share the same rebuilt colours.
SelectedFunctions g_LoadedDISelection;
SelectedFunctions g_LoadedDOSelection;

namespace {

// False covers both a file that can't be opened and one that fails partway through reading. After
// a false return `out` may hold part of the file and must not be parsed.
bool ReadFileBytes(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    // readAll has no failure result of its own: it returns the bytes it got. Only the device's
    // error state tells a short read from a complete one.
    return f.error() == QFileDevice::NoError;
}

// One colour per selected bit of `bits`: the rebuilt list first, the position table for bits it
// has no colour for.
QList<COLORREF> ColoursFor(DWORD bits, const QList<COLORREF>& rebuilt, const COLORREF* positions)
{
    // `rebuilt` is indexed by the order of the selected bits, `positions` by the bit number
    // itself. With bits 0x0005 and one rebuilt colour, bit 0 takes rebuilt[0]; bit 2 is the second
    // selected bit, finds no rebuilt[1] and takes positions[2]. The result therefore has as many
    // entries as there are set bits among the low 16.
    QList<COLORREF> out;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(bits & (1u << bit)))
            continue;
        const int n = int(out.size());
        out.append(n < rebuilt.size() ? rebuilt[n] : positions[bit]);
    }
    return out;
}

// Word 0 is the DI page, any other value the DO page. The casts give both pointers their common
// base type, which the conditional expression needs. Callers must test for null, since there may
// be no setting page.
CBitSettingPage* BitPage(COSCSettingChildDialog* page, int word)
{
    if (!page)
        return nullptr;
    return word == 0 ? static_cast<CBitSettingPage*>(page->m_pDIPage)
                     : static_cast<CBitSettingPage*>(page->m_pDOPage);
}

} // namespace

// ---- waveform files ----

BOOL CNewScopeView::WriteWaveFile(const QString& path, int samplingType, QString* error)
{
    // The record is gathered from three places: the trigger words and start time of the view, the
    // period and samples of the scope control, and the parameters and bit selections of the
    // setting page. Without a setting page the base is 0 and the parameters and bit names stay at
    // the record's defaults, but the samples are still written.
    WaveFileRecord r;
    r.nSamplingType = samplingType;
    for (int i = 0; i < 10; ++i)
        r.words[std::size_t(i)] = m_TriggerWords[std::size_t(i)];
    r.dSamplePeriod = m_wndScope->m_dSamplePeriod;
    r.dSampleBase = m_pSettingPage ? m_pSettingPage->m_dSampleBase : 0;
    r.tStart = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(m_tStart));
    if (m_pSettingPage) {
        CTuneItemList params;
        m_pSettingPage->CollectWaveFileParams(params);
        for (TuneResultItem* item : params)
            r.params.append({item->m_strCode, item->m_strValue3});
        params.RemoveAll(FALSE);
        for (int word = 0; word < 2; ++word) {
            if (CBitSettingPage* page = BitPage(m_pSettingPage, word)) {
                const SelectedFunctions& s = page->CollectSelectedChannels();
                (word == 0 ? r.diBits : r.doBits) = s.dwBits & 0xFFFF;
                (word == 0 ? r.diNames : r.doNames) = QStringList(s.arrNames.begin(), s.arrNames.end());
            }
        }
    }
    for (int k = 0; k < 4; ++k)
        r.names[std::size_t(k)] = m_wndScope->m_Channels[k].GetName();
    TakeSamplesFromTraces(r, *m_wndScope);
    return WriteWaveFileBytes(path, ComposeWaveFile(r, GetUILanguage()), error) ? TRUE : FALSE;
}

// Reading, parsing and checking all work on a local record, so a refused file leaves the words,
// the traces and the settings page's values alone. After the check the order matters: the page's
// channels are selected first because the trace names are then read back from it, and the traces
// are emptied before samples are appended.
BOOL CNewScopeView::LoadWaveFile(const QString& path)
{
    COperateChildDlg* operate = m_pSettingPage ? m_pSettingPage->m_pOperatePage : nullptr;
    if (operate)
        operate->EnableChannelScales(TRUE);
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes)) {
        platform::MessageBox(this, LoadResString(IDS_WAVE_EXCEPTION));
        return FALSE;
    }
    WaveFileRecord r;
    const WaveParse parse = ParseWaveFile(bytes, GetUILanguage(), r);
    const WaveLoadCheck check = CheckOpenWave(parse, r);
    if (!check.ok) {
        // A zero message id means the check refused the file without a text of its own, so nothing
        // is shown here. OnOpenWave still reports the failed open afterwards.
        if (check.message)
            platform::MessageBox(this, LoadResString(check.message));
        return FALSE;
    }

    // The file is complete: from here on it replaces the shown recording.
    for (int i = 0; i < 10; ++i)
        m_TriggerWords[std::size_t(i)] = r.words[std::size_t(i)];
    m_wndScope->m_nFirstValid = r.nFirstValid;
    m_wndScope->m_dSamplePeriod = r.dSamplePeriod;
    int address[4];
    for (int k = 0; k < 4; ++k)
        address[k] = r.Address(k);
    if (m_pSettingPage) {
        m_pSettingPage->m_dSampleBase = r.dSampleBase;
        // The page edits an interval while the record holds a period, so the interval is worked
        // back from the period and its base. It is the reverse of StartContinuous, where an
        // interval of 10 with a base of 0.5 gives a period of 5.
        m_pSettingPage->m_nInterval = IntervalFromPeriods(r.dSamplePeriod, r.dSampleBase);
        if (CWaveFileParamDetailsChildDlg* params = m_pSettingPage->m_pWaveParamPage) {
            params->ClearValues();
            for (const auto& p : r.params)
                params->SetValueText(p.first, p.second);
        }
        m_pSettingPage->SelectChannels(address[0], address[1], address[2], address[3]);
        // Moves the members set above into the page's controls. Without it the page would go on
        // showing the old interval, and a later UpdateData(TRUE) would read that back over the
        // loaded one.
        m_pSettingPage->UpdateData(FALSE);
    }
    // AppendSamples adds to what a trace holds, so the old recording has to go first or the loaded
    // samples would follow it.
    ResetAllTraces();
    for (int k = 0; k < 4; ++k) {
        if (!IsAnalogSlot(k, address[k]))
            continue;
        CChannel& trace = m_wndScope->m_Channels[k];
        const auto& values = r.analog[std::size_t(k)];
        trace.AppendSamples(values, int(values.size()));
        // Channel slots are counted from 1 on the setting page and from 0 in the traces and the
        // record. The name stored in the file is used only when there is no page.
        trace.SetName(m_pSettingPage ? m_pSettingPage->GetChannelName(k + 1) : r.names[std::size_t(k)]);
        trace.m_crColor = kChannelColors[k];
        trace.AutoScale();
    }
    for (int word = 0; word < 2; ++word) {
        // Only the last two slots can carry a bit word: slot 2 for DI and slot 3 for DO. An
        // address below 0x80 marks one, so 0x7F is loaded as bits here and 0x80 is skipped.
        const int slot = 2 + word;
        if (address[slot] >= 0x80)
            continue;
        const DWORD bits = word == 0 ? r.diBits : r.doBits;
        SelectedFunctions& loaded = word == 0 ? g_LoadedDISelection : g_LoadedDOSelection;
        // The selection dialog is built only for its channel list and is never shown. Of what it
        // yields, only the colours reach the trace below; the bit names come from the file.
        if (loaded.arrNames.isEmpty()) {
            if (word == 0) {
                CDISelecDlg rebuild(bits);
                rebuild.LoadChannels();
                loaded.arrNames = rebuild.m_arrNames;
                loaded.arrColors = rebuild.m_arrColors;
                loaded.dwBits = rebuild.m_dwBits;
            } else {
                CDOSelecDlg rebuild(bits);
                rebuild.LoadChannels();
                loaded.arrNames = rebuild.m_arrNames;
                loaded.arrColors = rebuild.m_arrColors;
                loaded.dwBits = rebuild.m_dwBits;
            }
        }
        CDIDOChannel& trace = m_wndScope->m_BitChannels[word];
        const std::vector<int>& values = word == 0 ? r.di : r.dout;
        trace.AppendSamples(values, int(values.size()));
        trace.SetSelection(bits, word == 0 ? r.diNames : r.doNames,
                           ColoursFor(bits, loaded.arrColors, word == 0 ? kDIRebuildColors : kDOPageColors));
    }
    if (operate)
        operate->FillScaleCombos();
    // The view is fitted after every trace is filled, because the range to show depends on the
    // samples they hold.
    ShowWholeRecord();
    m_wndScope->ResetDivision();
    m_wndScope->ShowAllSamples();
    m_bHasData = TRUE;
    return TRUE;
}

// The file must match the shown recording, so the check gets the view's first four trigger words,
// its period and its base. A match lets both sets of samples share one time axis. Only the analog
// slots are overlaid; bit words are not compared.
BOOL CNewScopeView::LoadCompareWaveFile(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes)) {
        platform::MessageBox(this, LoadResString(IDS_WAVE_FORMAT_ERROR));
        return FALSE;
    }
    WaveFileRecord r;
    const WaveParse parse = ParseWaveFile(bytes, GetUILanguage(), r);
    const std::array<int, 4> words{m_TriggerWords[0], m_TriggerWords[1], m_TriggerWords[2],
                                   m_TriggerWords[3]};
    const double base = m_pSettingPage ? m_pSettingPage->m_dSampleBase : 0;
    const WaveLoadCheck check = CheckCompareWave(parse, r, words, m_wndScope->m_dSamplePeriod, base);
    if (!check.ok) {
        if (check.message)
            platform::MessageBox(this, LoadResString(check.message));
        return FALSE;
    }
    // Done after the check, so a refused file leaves the comparison already on screen in place.
    ResetCompareTraces();
    for (int k = 0; k < 4; ++k) {
        const int address = r.Address(k); // equal to the view's by the check
        if (!IsAnalogSlot(k, address))
            continue;
        CChannel& trace = m_wndScope->m_CmpChannels[k];
        const auto& values = r.analog[std::size_t(k)];
        trace.AppendSamples(values, int(values.size()));
        // The name is looked up by address in the page's channel table, and an address that isn't
        // there gets the text NULL. The prefix tells the overlay from the live trace of the same
        // channel.
        const CChannelInfo* info = m_pSettingPage ? m_pSettingPage->m_Channels.Find(address) : nullptr;
        trace.SetName(LoadResString(IDS_WAVE_COMPARE_PREFIX) +
                      (info ? info->strName : QStringLiteral("NULL")));
        trace.m_crColor = RGB(0, 0, 0);
        trace.AutoScale();
    }
    m_bHasData = TRUE;
    m_wndScope->m_bCompare = TRUE;
    m_wndScope->InvalidatePlot();
    const int n = m_wndScope->GetMaxSampleCount();
    // The last position is n - 1 because samples count from 0, and a page is ten divisions wide:
    // at 100 samples per division it spans 1000 samples. The current position is passed back in,
    // so the user's place in the recording is kept.
    m_wndScope->SetScroll(0, n - 1, 10 * m_wndScope->m_nSamplesPerDiv, m_wndScope->m_scroll.nPos);
    return TRUE;
}

void CNewScopeView::OnOpenWave()
{
    const QString path = platform::GetOpenFileName(
        this, QString(), QStringLiteral("Scope Files (*.rscope* *.RSCOPE*);;Scope Files (*.csv *.CSV)"),
        m_strWaveFolder);
    // Zoom and comparison are switched off as soon as the file dialog closes, even when it was
    // cancelled. The view keeps its own zoom flag beside the control's, and both must change
    // together.
    if (m_wndScope->m_bZoomMode) {
        m_wndScope->SetZoomMode(FALSE);
        m_bZoom = FALSE;
    }
    m_wndScope->m_bCompare = FALSE;
    if (!path.isEmpty()) {
        if (!LoadWaveFile(path)) {
            platform::MessageBox(this, LoadResString(IDS_WAVE_OPEN_FAILED));
            return;
        }
        // The count is tested first because the page may have fewer than four tabs.
        if (m_pSettingPage && m_pSettingPage->m_wndTab && m_pSettingPage->m_wndTab->count() > 3)
            m_pSettingPage->m_wndTab->setCurrentIndex(3);
    }
    if (auto* frame = qobject_cast<QMainWindow*>(m_wndToolBar->parentWidget())) {
        frame->setWindowTitle(path);
        if (auto* child = qobject_cast<QMdiSubWindow*>(frame->parentWidget()))
            child->setWindowTitle(path.isEmpty() ? LoadResString(35324) : path);
    }
    m_wndScope->InvalidatePlot();
}

void CNewScopeView::OnSaveWave()
{
    const QString path =
        platform::GetSaveFileName(this, QString(), QStringLiteral("Scope Files (*.rscope)"), m_strWaveFolder);
    if (path.isEmpty())
        return;
    // Only an explicit No stops the save; a path that doesn't exist yet is written without a
    // question.
    if (QFileInfo::exists(path) &&
        platform::MessageBox(this, LoadResString(IDS_WAVE_OVERWRITE), QString(), MB_YESNO) == IDNO)
        return;
    QString error;
    // The sampling type of a manual save is derived from the number of samples held, whereas
    // automatic saves pass 0.
    if (!WriteWaveFile(path, UserSaveSamplingType(m_wndScope->GetMaxSampleCount()), &error))
        platform::MessageBox(this, LoadResString(IDS_WAVE_SAVE_FAILED) + QStringLiteral("\n") + error);
}

void CNewScopeView::OnCompareWave()
{
    // A comparison needs a recording to be laid over, so with no samples in the traces the user is
    // told so before a file is asked for.
    if (m_wndScope->GetMaxSampleCount() == 0) {
        platform::MessageBox(this, LoadResString(IDS_WAVE_COMPARE_FIRST));
        return;
    }
    const QString path = platform::GetOpenFileName(
        this, QString(), QStringLiteral("Scope Files (*.rscope *.RSCOPE);;Scope Files (*.csv *.CSV)"),
        m_strWaveFolder);
    if (!path.isEmpty())
        LoadCompareWaveFile(path);
}

// Hides the overlay only. The comparison samples stay in their traces until the next accepted
// comparison file or another reset clears them.
void CNewScopeView::OnCancelCompare()
{
    m_wndScope->m_bCompare = FALSE;
    m_wndScope->InvalidatePlot();
}

// True means that the id is one of the four file commands, not that the command succeeded: a
// cancelled dialog also returns true.
bool CNewScopeView::RunWaveCommand(int id)
{
    switch (id) {
    case ID_SCOPE_OPEN_WAVE:
        OnOpenWave();
        return true;
    case ID_SCOPE_SAVE_WAVE:
        OnSaveWave();
        return true;
    case ID_SCOPE_COMPARE:
        OnCompareWave();
        return true;
    case ID_SCOPE_CANCEL_COMPARE:
        OnCancelCompare();
        return true;
    default:
        return false;
    }
}

// ---- continuous sampling ----

void CNewScopeView::CollectContinuousChannels()
{
    for (int slot = 0; slot < 4; ++slot) {
        const CChannelInfo* info = m_pSettingPage->GetChannelInfo(slot + 1);
        // A slot without a channel is overwritten with an empty entry instead of being skipped;
        // otherwise the channel of an earlier run would stay in it.
        m_ContinuousParams.channels[slot] = info ? *info : CChannelInfo{0, 0, 0, 0, 1.0, 0, QString()};
    }
    m_ContinuousParams.nType = kSampleTypeContinuous;
    m_ContinuousParams.hWnd = GetSafeHwnd();
}

void CNewScopeView::StartContinuous()
{
    if (m_pSettingPage->m_pWaveParamPage)
        m_pSettingPage->m_pWaveParamPage->ClearValues();
    if (!IsConnected()) {
        platform::MessageBox(this, LoadResString(6277));
        return;
    }
    CollectContinuousChannels();
    // Brings the interval typed on the page into m_nInterval, which the check below and the start
    // itself depend on.
    m_pSettingPage->UpdateData(TRUE);
    // Interval 0 would give the drive nothing to pace by and the time axis a zero period.
    if (!CheckSamplingInterval())
        return;
    StreamChannels channels;
    for (int k = 0; k < 4; ++k)
        channels[std::size_t(k)] = m_ContinuousParams.channels[k];
    const UINT interval = m_pSettingPage->m_nInterval;
    const std::array<int, 4> words = ContinuousTriggerWords(channels, interval);
    for (int i = 0; i < 4; ++i)
        m_TriggerWords[std::size_t(i)] = words[std::size_t(i)];

    CModbusRTU2* master = GetSysParam().m_pModbus;
    // The stream is registered before the drive is asked to send, so that the first frames already
    // have a consumer. If the start fails, the consumer is taken off the master again.
    m_stream.Register(master);
    m_wndScope->m_dSamplePeriod = interval * m_pSettingPage->m_dSampleBase;
    if (!StartContinuousUpload(m_pLink, channels, interval)) {
        platform::MessageBox(this, LoadResString(6277));
        if (master)
            master->ClearStreamConsumer();
        return;
    }
    // Frames from before the worker are not part of the run.
    m_stream.ClearStreamRecords();
    m_stream.ClearStreamReports();
    // The handle is copied into both callbacks, so they need no access to the view. They only post
    // messages, which leaves all work on the traces to the view's own thread.
    const platform::HWND self = GetSafeHwnd();
    m_stream.StartStreamWorker(
        channels,
        [self](BOOL accepted, int lost) {
            platform::PostMessage(self, WM_SCOPE_STREAM_DATA, static_cast<WPARAM>(accepted), lost);
        },
        [self] { platform::PostMessage(self, WM_SCOPE_FAILED, 0, 0); });
    m_bSaveFailureShown = false;

    // The traces are reset here although the worker is already running. Its messages are posted,
    // so they wait until control is back in the event loop, and no report is applied before this
    // reset.
    StartPreparation(2);
    // Keeps channels and interval fixed during the run; StopContinuous enables them again.
    m_pSettingPage->EnableSettings(FALSE);
    m_wndScope->m_bFixedGrid = TRUE;
    m_wndScope->m_nSamplesPerDiv = 100;
    m_wndScope->FillDivisionCombo();
    m_wndScope->update();
    if (m_pSettingPage->m_lstTemplates->currentRow() == kLocateTimeTemplate)
        OnLocateTime();
}

// Built anew for each batch of reports, so it reflects the page's channels and bit selections at
// that moment. A slot the page has no channel for falls back to the one collected at the start.
StreamFillContext CNewScopeView::StreamContext()
{
    StreamFillContext c;
    for (int k = 0; k < 4; ++k) {
        const CChannelInfo* info = m_pSettingPage->GetChannelInfo(k + 1);
        c.channels[std::size_t(k)] = info ? *info : m_ContinuousParams.channels[k];
    }
    // With nothing selected or the first entry chosen, nDivisionSelection keeps its default; only
    // later entries pass on their data value.
    if (QComboBox* division = m_wndScope->DivisionCombo(); division && division->currentIndex() > 0)
        c.nDivisionSelection = division->currentData().toInt();
    for (int word = 0; word < 2; ++word) {
        if (CBitSettingPage* page = BitPage(m_pSettingPage, word)) {
            const SelectedFunctions& s = page->CollectSelectedChannels();
            (word == 0 ? c.diBits : c.doBits) = s.dwBits;
            (word == 0 ? c.diNames : c.doNames) = QStringList(s.arrNames.begin(), s.arrNames.end());
            (word == 0 ? c.diColors : c.doColors) = s.arrColors;
        }
    }
    // The save must come before the reset, because WriteWaveFile reads the samples out of the
    // traces.
    c.saveAndReset = [this] {
        AutoSaveStream();
        ResetAllTraces();
    };
    return c;
}

void CNewScopeView::AutoSaveStream()
{
    // Read once, so that the fallback file is named with the same time as the first attempt.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    QString error;
    if (WriteWaveFile(AutoSaveWaveName(m_strWaveFolder, now), 0, &error))
        return;
    // The samples are not dropped: the user's data folder takes them.
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/WaveFiles");
    QDir().mkpath(fallback);
    const QString second = AutoSaveWaveName(fallback, now);
    QString error2;
    const bool saved = WriteWaveFile(second, 0, &error2);
    platform::LogWarning(QStringLiteral("scope: automatic save failed: %1; %2")
                             .arg(error, saved ? QStringLiteral("saved as %1").arg(second) : error2));
    // Every failure is logged, but the message appears once per run. StartContinuous clears the
    // flag, so a save that fails repeatedly during a long run does not pile up message boxes.
    if (m_bSaveFailureShown)
        return;
    m_bSaveFailureShown = true;
    QString text = LoadResString(IDS_WAVE_SAVE_FAILED) + QStringLiteral("\n") + error;
    if (saved)
        text += QStringLiteral("\n-> ") + second;
    else
        text += QStringLiteral("\n") + error2;
    // Shown outside the stream handler, which must not wait for the user.
    QTimer::singleShot(0, this, [this, text] { platform::MessageBox(this, text); });
}

// One call drains the whole queue, so messages and reports need not pair up: if three reports are
// waiting, the first message applies all three and the other two find nothing. The parameters are
// ignored for that reason, and StopContinuous can call this directly with zeros.
void CNewScopeView::OnScopeStreamData(WPARAM, LPARAM)
{
    std::vector<StreamReport> reports;
    m_stream.TakeStreamReports(reports);
    if (reports.empty())
        return; // taken by an earlier message, or the run has ended
    const StreamFillContext context = StreamContext();
    for (const StreamReport& report : reports)
        ApplyStreamReport(*m_wndScope, context, report);
    m_bHasData = TRUE;
    m_wndScope->InvalidatePlot();
}

// The order is what keeps the end of the recording. The run is stopped first, then the reports
// still queued are applied, then the traces are saved. Waiting for the posted messages instead
// would bring those samples in after the file was written.
void CNewScopeView::StopContinuous()
{
    m_stream.StopRun(&GetSysParam().m_ModbusOper);
    // What the worker had reported belongs to the run.
    OnScopeStreamData(0, 0);
    AutoSaveStream();
    m_nState = 0;
    // Undoes the fixed grid and the locked settings of StartContinuous. The traces are not reset,
    // so the last part of the run stays on screen.
    m_wndScope->m_bFixedGrid = FALSE;
    m_wndScope->InvalidatePlot();
    m_pSettingPage->EnableSettings(TRUE);
}

} // namespace kovalin
