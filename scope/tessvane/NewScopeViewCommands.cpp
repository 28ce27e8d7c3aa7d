// The scope view's captures and the commands of its form and toolbar.
#include "scope/tessvane/NewScopeView.h"
#include "scope/tessvane/RepeatSingSampleDlg.h"

#include "params/tessvane/GlobalVariable.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/WaveFile.h"
#include "scope/tessvane/BitSelectionDlgs.h"
#include "scope/tessvane/NewScopeCursorDlg.h"
#include "scope/tessvane/NewScopeFrame.h"
#include "scope/tessvane/NewTrigerDlg.h"
#include "scope/tessvane/ScopeFiles.h"
#include "scope/tessvane/VScope.h"
#include "shell/controls/tessvane/ColourPicker.h"
#include "shell/tessvane/WordBitMonitorDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace tessvane {

namespace {

// Carries out the buttons and toolbar commands of the scope view, mostly by copying the controls
// into the model, letting the model work and then refreshing the drawing control. The two capture
// buttons are toggles whose caption is the state: the idle caption means start, any other means
// stop. A single capture runs on a worker whose events are queued back to the view's thread, where
// OnSamplerEvent drops those with an outdated run id. Both capture starts leave zoom before they
// note which controls to disable. Trigger and bit choices are kept in the program state for later
// captures.
constexpr int kAttempts = 10;

QString Key(const char* key)
{
    return GetLangString(QString::fromLatin1(key));
}

// The text from the last '.' on; empty without one.
QString Extension(const QString& path)
{
    // The result keeps the dot and the letter case, so callers that compare with ".csv" decide
    // themselves whether case matters.
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot);
}

// The first entry of a combo whose text begins with `prefix`; -1 for none.
int PrefixIndex(const QComboBox* combo, const QString& prefix)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(prefix))
            return i;
    return -1;
}

} // namespace

QDateTime CNewScopeView::Now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

int CNewScopeView::RunDialog(QDialog& dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

// Collects what the bit dialogs need to read and label the digital inputs or outputs. The
// connected state is the one at the time of the call, while the reader keeps the link pointer and
// slave address and fails on a null link. Without a current module or its globals, the function
// entry stays at its default.
BitLabelInputs CNewScopeView::BitInputs(bool outputs) const
{
    BitLabelInputs in;
    in.connected = m_settings.m_bDeviceInfoValid.load() != 0 && m_settings.m_pLink;
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    const BYTE slave = m_settings.m_nSlaveAddr;
    in.read = [link, slave](UINT reg, UINT& value) {
        return link && link->ReadReg16(slave, reg, &value, kAttempts);
    };
    if (m_settings.m_pCurModule && m_settings.m_pCurModule->m_pGlobal)
        in.function = m_settings.m_pCurModule->m_pGlobal->FindVariable(outputs ? QStringLiteral("P0320")
                                                                               : QStringLiteral("P0314"));
    return in;
}

void CNewScopeView::ConnectCommands()
{
    auto button = [this](int id, std::function<void()> f) {
        // An id that is not on the form, or is not a push button, is passed over without a
        // connection.
        if (auto* b = qobject_cast<QPushButton*>(Control(id)))
            connect(b, &QPushButton::clicked, this, std::move(f));
    };
    button(IDC_SCOPE_PRESET_POSITION, [this] { OnPreset(0); });
    button(IDC_SCOPE_PRESET_SPEED, [this] { OnPreset(1); });
    button(IDC_SCOPE_PRESET_TORQUE, [this] { OnPreset(2); });
    button(IDC_SCOPE_TRIGGER, [this] { OnTriggerCondition(); });
    button(IDC_SCOPE_SINGLE, [this] { OnSingleCapture(); });
    button(IDC_SCOPE_CONTINUOUS, [this] { OnContinuousCapture(); });
    button(IDC_SCOPE_DI_BITS, [this] { OnSelectBits3(); });
    button(IDC_SCOPE_DO_BITS, [this] { OnSelectBits4(); });
    for (int k = 0; k < 4; ++k) {
        const ScopeSlotControls& s = m_slots[k];
        // clicked comes from the user and not from setChecked, so setting the box in code does not
        // run OnShowChannel.
        connect(s.show, &QCheckBox::clicked, this, [this, k] { OnShowChannel(k); });
        connect(s.autoScale, &QPushButton::clicked, this, [this, k] { OnAutoScaleChannel(k); });
        connect(s.up, &QPushButton::clicked, this, [this, k] { OnShiftChannel(k, true); });
        connect(s.down, &QPushButton::clicked, this, [this, k] { OnShiftChannel(k, false); });
    }
}

// ---- trigger capture ----

void CNewScopeView::ClearTraces()
{
    m_wndScope->ClearTraces();
}

// Starts a capture or stops the running one, depending on the caption. The start first prepares
// the parameters and writes the set-up to the drive; if either fails it returns with the caption,
// the controls and the run id unchanged. After that it switches the form to the running look,
// raises the run flag and launches the worker.
void CNewScopeView::OnSingleCapture()
{
    m_wndScope->m_bShowTrigger = FALSE;
    auto* single = qobject_cast<QPushButton*>(Control(IDC_SCOPE_SINGLE));
    auto* continuous = Control(IDC_SCOPE_CONTINUOUS);
    if (single->text() != Key("IDS_NewScopeView_45")) {
        // Stop.
        m_wndProgress->hide();
        single->setText(Key("IDS_NewScopeView_45"));
        continuous->setEnabled(true);
        m_model.WriteCaptureStop();
        // Clearing the flag asks the worker to end, but nothing here waits for it. A start pressed
        // straight afterwards can therefore still find the upload busy and be refused.
        ScopeCaptureRunFlag() = 0;
        ++m_nRunId; // the stopped run's late events are dropped
        m_wndScope->update();
        m_model.EnableSavedControls(TRUE);
        m_bCapturing = FALSE;
        UpdateCommandStates();
        return;
    }
    if (m_model.IsCaptureBusy()) {
        // The previous upload has not ended yet: nothing is written.
        platform::LogInfo(QStringLiteral("scope: the previous upload is still ending; start refused"));
        return;
    }
    CollectChannelSelection();
    // The model works by channel name, so it needs the texts the combos show now before it
    // prepares the capture.
    for (int k = 0; k < 4; ++k)
        m_model.m_strChannel[k] = m_slots[k].channel->currentText();
    double period = 0;
    ScopeProgramState& state = GetScopeProgramState();
    if (!m_model.PrepareCapture(state.captureParams, period, m_model.m_Record))
        return;
    if (!m_model.WriteCaptureSetup(m_model.m_Record))
        return;
    // Leaving zoom enables the data controls again, so it has to come before SaveEnabledControls.
    // In the other order, controls that zoom had disabled would be missing from the list, and this
    // call would enable them in the middle of the capture.
    OnZoomOut();
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        m_pCursorDlg->close();
    if (m_bCrosshair)
        m_wndScope->m_bCrosshair = TRUE;
    m_wndScope->m_bShowCompare = FALSE;
    single->setText(Key("IDS_NewScopeView_50"));
    // BindCapturedTraces appends its samples and clears nothing itself, so the old traces have to
    // go here.
    ClearTraces();
    // The list is taken while the controls are still enabled; disabling them first would leave
    // nothing to restore.
    m_model.SaveEnabledControls();
    m_model.EnableSavedControls(FALSE);
    continuous->setEnabled(false);
    m_bCapturing = TRUE;
    m_model.m_tCaptureStart = Now();
    // Raised before the worker starts, since its environment points at this flag and a 0 would
    // tell it to stop.
    ScopeCaptureRunFlag() = 1;
    // The new id is set before the start, so events of this run match from the first one on and
    // those of earlier runs no longer do.
    const int runId = ++m_nRunId;
    // Runs on the worker: the event (with its samples) is queued to the view's thread; a view that
    // is gone by then drops it with its other posted messages.
    m_model.StartCaptureWorker(runId, [this, self = GetSafeHwnd()](kovalin::CTriggerSampler::Event event) {
        // The worker itself uses just the window handle, taken on the view's thread; the view's
        // members are touched inside the posted call.
        platform::PostCall(self, [this, event = std::move(event)] { OnSamplerEvent(event); });
    });
    const int n = state.settings.points;
    m_wndProgress->setFormat(Key("IDS_NewScopeView_51"));
    // The four-wide layout uploads in two passes and gets twice the range: 8000 points give 250
    // steps there and 125 in the other layouts.
    m_wndProgress->setRange(0, m_model.m_nLayout == kFourWideLayoutIndex ? n * 4 / 128 : n * 2 / 128);
    m_wndProgress->setValue(0);
    m_wndProgress->show();
    UpdateCommandStates();
}

// Runs on the view's thread and passes one worker event to its handler. The command states are
// refreshed after each accepted event, because a finished capture clears m_bCapturing.
void CNewScopeView::OnSamplerEvent(const kovalin::CTriggerSampler::Event& event)
{
    if (event.runId != m_nRunId)
        return; // a run that was stopped or replaced
    switch (event.msg) {
    case kovalin::WM_SCOPE_PROGRESS:
        OnScopeProgress(int(event.wParam));
        break;
    case kovalin::WM_SCOPE_DATA_READY: {
        ScopeSampleStores stores;
        // An event without samples leaves the stores empty rather than dereferencing null.
        if (event.samples)
            static_cast<kovalin::ScopeSamples&>(stores) = *event.samples;
        OnScopeDataReady(UINT(event.wParam), UINT(event.lParam), stores);
        break;
    }
    case kovalin::WM_SCOPE_FAILED:
        OnScopeFailed(event.failure, event.linkError);
        break;
    default:
        break;
    }
    UpdateCommandStates();
}

void CNewScopeView::OnScopeProgress(int position)
{
    m_wndProgress->setFormat(Key("IDS_NewScopeView_66"));
    m_wndProgress->setValue(position);
}

void CNewScopeView::OnScopeFailed(int failure, int linkError)
{
    // The worker has ended; the view keeps the running look until the button stops it.
    const QString text = m_model.CaptureFailureText(failure, linkError);
    // Kinds of failure without a text of their own end up here empty and show no box.
    if (!text.isEmpty())
        platform::MessageBox(this, text);
}

// Completes the capture: the traces are bound first, then the form goes back to idle as after a
// stop, and last the trigger mark is shown. The trigger index is kept in both the model and the
// drawing control.
void CNewScopeView::OnScopeDataReady(UINT pretrigger, UINT valid, const ScopeSampleStores& stores)
{
    const int firstValid = kovalin::FirstValidIndex(pretrigger, valid);
    BindCapturedTraces(firstValid, stores);
    auto* single = qobject_cast<QPushButton*>(Control(IDC_SCOPE_SINGLE));
    // The idle caption makes the next press a start again.
    single->setText(Key("IDS_NewScopeView_45"));
    m_model.EnableSavedControls(TRUE);
    Control(IDC_SCOPE_CONTINUOUS)->setEnabled(true);
    m_wndProgress->hide();
    m_bCapturing = FALSE;
    m_model.m_nTriggerIndex = int(pretrigger);
    m_wndScope->m_nTriggerIndex = int(pretrigger);
    m_wndScope->m_bShowTrigger = TRUE;
    m_wndScope->update();
}

void CNewScopeView::BindCapturedTraces(int firstValid, const ScopeSampleStores& stores)
{
    // The model looks up each slot's address by name, so the names are brought up to date before
    // it binds the samples.
    for (int k = 0; k < 4; ++k)
        m_model.m_strChannel[k] = m_slots[k].channel->currentText();
    const std::array<bool, 4> bound = m_model.BindCapturedTraces(firstValid, stores);
    for (int k = 0; k < 4; ++k)
        if (bound[size_t(k)])
            SelectScaleEntry(m_slots[k].scale, m_wndScope->m_Channels[k]);
    {
        // Signals are blocked while the list is rebuilt, so that clearing and refilling it is not
        // taken for a choice by the user.
        const QSignalBlocker block(m_cmbTimeDiv);
        m_cmbTimeDiv->clear();
        m_cmbTimeDiv->addItems(m_model.m_TimeDivEntries);
        m_cmbTimeDiv->setCurrentIndex(0);
    }
    // Comes after the model's bind, which sets the scroll range that the bar has to follow.
    SyncScrollBar();
}

// ---- repeated single sampling ----

BOOL CNewScopeView::PrepareRepeatCapture(ScopeCaptureParams& params, double& samplingPeriodMs,
                                         ScopeSamplingRecord& record)
{
    // Same preparation as in OnSingleCapture, but the results go to the caller's objects and not
    // to the program state's parameters and the model's record.
    CollectChannelSelection();
    for (int k = 0; k < 4; ++k)
        m_model.m_strChannel[k] = m_slots[k].channel->currentText();
    return m_model.PrepareCapture(params, samplingPeriodMs, record);
}

void CNewScopeView::OnRepeatSampling()
{
    CRepeatSingSampleDlg dialog(this);
    if (!dialog.OnInitDialog())
        return;
    RunDialog(dialog);
}

// ---- continuous recording ----

void CNewScopeView::ResetForRecording()
{
    OnZoomOut();
    OnChannel3Change();
    OnChannel4Change();
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        m_pCursorDlg->close();
    if (m_bCrosshair)
        m_wndScope->m_bCrosshair = TRUE;
    m_wndScope->m_bShowCompare = FALSE;
}

// Starts or stops the continuous recording by the caption. The start needs a connected drive and a
// link; it registers the model with the link, starts the upload and the stream worker, and only
// then locks the form. A failure on the way returns with the caption still idle.
void CNewScopeView::OnContinuousCapture()
{
    m_wndScope->m_bShowTrigger = FALSE;
    // An earlier single capture can have moved the first sample away from 0; a recording is shown
    // from its beginning.
    m_wndScope->m_nFirstSample = 0;
    auto* button = qobject_cast<QPushButton*>(Control(IDC_SCOPE_CONTINUOUS));
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    if (button->text() == Key("IDS_NewScopeView_58")) {
        RefreshTimeBase();
        if (!m_settings.m_bDeviceInfoValid.load() || !link) {
            platform::MessageBox(this, Key("IDS_NewScopeView_59"), Key("IDS_NewScopeView_60"));
            return;
        }
        CollectChannelSelection();
        for (int k = 0; k < 4; ++k)
            m_model.m_strChannel[k] = m_slots[k].channel->currentText();
        // An interval that is too short does not refuse the start: it is raised to the minimum,
        // shown in the edit, and the recording goes on with it.
        if (m_model.m_nInterval < kMinContinuousInterval) {
            m_model.m_nInterval = kMinContinuousInterval;
            m_edtInterval->setText(QString::number(kMinContinuousInterval));
            m_edtInterval->setFocus();
            m_edtInterval->selectAll();
        }
        if (!m_model.BuildContinuousParams(m_model.m_ContinuousParams))
            return;
        const ScopeCaptureParams& p = m_model.m_ContinuousParams;
        // The record takes the type, the interval and the channels in pairs from the parameters
        // just built, so it describes the recording about to start.
        m_model.m_Record[0] = p.nType;
        m_model.m_Record[1] = std::int32_t(m_model.m_nInterval);
        m_model.m_Record[2] = ChannelPairWord(p.channels[0], p.channels[1]);
        m_model.m_Record[3] = ChannelPairWord(p.channels[2], p.channels[3]);
        // The consumer is in place before the upload starts, so the first frames have a receiver;
        // if the upload fails, it is taken out again.
        link->SetStreamConsumer(&m_model);
        if (!m_model.StartContinuousUpload(p)) {
            link->ClearStreamConsumer();
            return;
        }
        // Emptied before the worker starts, so it does not pick up frames left in the queue.
        m_model.ClearFrameQueue();
        m_model.StartStreamWorker();
        ResetForRecording();
        m_model.FillContinuousTimeDivCombo(int(m_model.m_nInterval));
        {
            const QSignalBlocker block(m_cmbTimeDiv);
            m_cmbTimeDiv->clear();
            m_cmbTimeDiv->addItems(m_model.m_TimeDivEntries);
            m_cmbTimeDiv->setCurrentIndex(m_model.m_nTimeDivSelection);
        }
        // Collected after ResetForRecording, whose zoom and channel steps can still change which
        // controls are enabled.
        m_model.CollectRecordingLockedControls();
        m_model.EnableRecordingLockedControls(FALSE);
        button->setText(Key("IDS_NewScopeView_63"));
        ClearTraces();
        m_model.m_tCaptureStart = Now();
        m_wndScope->m_bContinuous = TRUE;
        UpdateCommandStates();
        return;
    }
    // Stop: the worker joined, the drive told, the recording saved.
    button->setText(Key("IDS_NewScopeView_58"));
    m_model.m_nInterval = m_edtInterval->text().toUInt();
    m_model.EnableRecordingLockedControls(TRUE);
    // The save path it returns is not needed here.
    m_model.StopContinuousRecording(Now());
    m_wndScope->m_bContinuous = FALSE;
    m_wndScope->update();
    UpdateCommandStates();
}

// ---- the form's commands ----

void CNewScopeView::OnColourPicked()
{
    // Whichever picker changed, all of them are read again. The model keeps the colours too, as
    // BindCapturedTraces gives them to the next traces.
    for (int k = 0; k < 4; ++k) {
        m_model.m_crChannel[k] = m_slots[k].colour->GetBkColour();
        m_wndScope->m_Channels[k].m_crColor = m_model.m_crChannel[k];
    }
    m_wndScope->m_crBackground = m_btnBackColour->GetBkColour();
    m_wndScope->update();
}

void CNewScopeView::OnPreset(int preset)
{
    const std::array<int, 4> addresses =
        CNewScopeViewModel::PresetAddresses(preset, m_cmbLayout->currentIndex());
    for (int k = 0; k < 4; ++k) {
        if (addresses[size_t(k)] < 0)
            continue;
        QComboBox* c = m_slots[k].channel;
        // Entries are matched by the start of their text. Without a match the index is -1, which
        // leaves the combo with no selection and the model with an empty name.
        c->setCurrentIndex(PrefixIndex(c, m_model.GetTableChannelName(addresses[size_t(k)])));
        m_model.m_strChannel[k] = c->currentText();
    }
    // Run after all slots are set, so both handlers see the complete preset.
    OnChannel3Change();
    OnChannel4Change();
}

void CNewScopeView::OnShowChannel(int k)
{
    const BOOL shown = m_slots[k].show->isChecked() ? TRUE : FALSE;
    m_wndScope->m_Channels[k].m_bShow = shown;
    // Slots 3 and 4 have a value trace and a bit trace; both follow the box, so it works whichever
    // of them holds the data.
    if (k == 2)
        m_wndScope->m_DIChannel.m_bVisible = shown;
    if (k == 3)
        m_wndScope->m_DOChannel.m_bVisible = shown;
    m_wndScope->update();
}

void CNewScopeView::OnAutoScaleChannel(int k)
{
    CChannel& c = m_wndScope->m_Channels[k];
    // An empty trace has no values to scale from, so its range and scale combo stay as they are.
    if (c.m_nCount <= 0)
        return;
    c.AutoScale();
    m_wndScope->update();
    SelectScaleEntry(m_slots[k].scale, c);
}

void CNewScopeView::OnAutoScaleAll()
{
    for (int k = 0; k < 4; ++k)
        OnAutoScaleChannel(k);
}

void CNewScopeView::OnShiftChannel(int k, bool up)
{
    // One tenth per press, with or without a comparison waveform over the trace.
    m_model.ShiftChannel(k, up);
}

void CNewScopeView::OnOpenWaveFile()
{
    const QString path = platform::GetOpenFileName(
        this, Key("IDS_NewScopeView_34"),
        QStringLiteral("Tessvane Scope Files(*.csv *.CSV);;Text Files(*.txt);;All Files(*)"),
        m_model.m_strContinuousFolder);
    if (m_wndScope->m_bZoomMode) {
        m_wndScope->SetZoomMode(FALSE);
        m_bZoom = FALSE;
    }
    // Reached even when the dialog was cancelled: zoom mode and the comparison are left before the
    // path is looked at.
    m_wndScope->m_bShowCompare = FALSE;
    if (path.isEmpty() || Extension(path).toLower() != QStringLiteral(".csv")) {
        m_wndScope->update();
        return;
    }
    if (!LoadWaveFile(path)) {
        platform::MessageBox(this, Key("IDS_NewScopeView_35"), Key("IDS_NewScopeView_36"));
        return;
    }
    // The title changes only when the view's direct parent is a main window.
    if (auto* frame = qobject_cast<QMainWindow*>(parentWidget()))
        frame->setWindowTitle(path);
}

void CNewScopeView::OnSaveWaveFile()
{
    QString path;
    // Asks again until the name is free or overwriting is confirmed; an empty path from the dialog
    // ends the command.
    for (;;) {
        path = platform::GetSaveFileName(this, Key("IDS_NewScopeView_37"),
                                         QStringLiteral("Tessvane Scope Files(*.csv);;All Files(*)"),
                                         m_model.m_strContinuousFolder);
        if (path.isEmpty())
            return;
        // Added before the existence check, so the overwrite question is about the file that would
        // be written: "wave" is checked as "wave.csv".
        if (!QFileInfo(path).fileName().contains(u'.'))
            path += QStringLiteral(".csv"); // the default extension
        if (!QFileInfo::exists(path) || platform::MessageBox(this, Key("IDS_NewScopeView_38"),
                                                             Key("IDS_NewScopeView_39"), MB_YESNO) == IDYES)
            break;
    }
    if (Extension(path) != QStringLiteral(".csv"))
        return; // the extension compares exactly
    SaveWaveFile(path, scope::UserSaveSamplingType(m_wndScope->GetSampleCount()));
}

void CNewScopeView::OnCompareWaveFile()
{
    // A comparison is drawn over an existing waveform, so without samples there is a message and
    // no file dialog.
    if (m_wndScope->GetSampleCount() == 0) {
        platform::MessageBox(this, Key("IDS_NewScopeView_40"), Key("IDS_NewScopeView_41"));
        return;
    }
    const QString path = platform::GetOpenFileName(
        this, Key("IDS_NewScopeView_42"), QStringLiteral("Tessvane Scope Files(*.csv);;All Files(*)"),
        m_model.m_strContinuousFolder);
    if (!path.isEmpty() && Extension(path) == QStringLiteral(".csv"))
        LoadCompareWaveFile(path);
}

void CNewScopeView::OnCancelCompare()
{
    m_wndScope->m_bShowCompare = FALSE;
    m_wndScope->update();
}

void CNewScopeView::OnSnapshot()
{
    QString path = platform::GetSaveFileName(this, QString::fromUtf8("波形区域截屏"),
                                             QStringLiteral("Tessvane Shortcut(Bitmap Files(*.bmp))"),
                                             m_model.m_strContinuousFolder);
    if (path.isEmpty())
        return;
    // A name that already contains a dot keeps its extension as typed.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".bmp");
    m_wndScope->SaveBitmap(path);
}

void CNewScopeView::OnCrosshair()
{
    m_wndScope->m_bCrosshair = !m_wndScope->m_bCrosshair;
    m_wndScope->update();
    // The drawing control holds the real state; the view's flag copies it for the toolbar and for
    // capture starts, which switch the crosshair back on from it.
    m_bCrosshair = m_wndScope->m_bCrosshair;
    if (!m_pWordMonitor)
        return;
    const BOOL cw = m_wndScope->HasControlWord();
    const BOOL sw = m_wndScope->HasStatusWord();
    // With neither word among the traces the monitor has nothing to show, so it is detached from
    // the drawing control.
    if (!cw && !sw) {
        m_wndScope->m_pWordAgent = nullptr;
        return;
    }
    if (m_bCrosshair) {
        m_pWordMonitor->ShowControlWordBits(cw, 0);
        m_pWordMonitor->ShowStatusWordBits(sw, 0);
        m_wndScope->m_pWordAgent = m_pWordMonitor;
        m_pWordMonitor->show();
    } else {
        m_pWordMonitor->ShowControlWordBits(FALSE, 0);
        m_pWordMonitor->ShowStatusWordBits(FALSE, 0);
        m_pWordMonitor->hide();
    }
}

void CNewScopeView::OnZoomIn()
{
    // The command is a toggle: a second press leaves zoom.
    if (m_bZoom) {
        OnZoomOut();
        return;
    }
    m_wndScope->SetZoomMode(TRUE);
    // The enabled data controls are collected before they are disabled, so that OnZoomOut can give
    // them back.
    m_model.CollectDataControls();
    m_model.EnableDataControls(FALSE);
    m_wndScroll->setEnabled(false);
    m_bZoom = TRUE;
}

// Does not check whether zoom is on, as both capture starts call it in either state.
void CNewScopeView::OnZoomOut()
{
    m_wndScope->SetZoomMode(FALSE);
    m_model.EnableDataControls(TRUE);
    m_wndScroll->setEnabled(true);
    m_bZoom = FALSE;
}

void CNewScopeView::OnScopeRightClick()
{
    if (!m_wndScope->m_bZoomMode)
        return;
    // Back to the whole display, zoom mode kept.
    OnZoomOut();
    // OnZoomOut has cleared m_bZoom, so this call enters zoom mode again instead of toggling it
    // off.
    OnZoomIn();
}

// Opens the trigger dialog with the channels that can act as a source and stores its results when
// it is accepted. They replace the trigger settings as a whole; cancelling leaves the old ones.
void CNewScopeView::OnTriggerCondition()
{
    std::array<QString, 4> texts;
    std::array<bool, 4> enabled{};
    for (int k = 0; k < 4; ++k) {
        texts[size_t(k)] = m_slots[k].channel->currentText();
        enabled[size_t(k)] = m_slots[k].channel->isEnabled();
    }
    const std::vector<TrigerObj> sources = m_model.TriggerSources(texts, enabled);
    ScopeProgramState& state = GetScopeProgramState();
    const ScopeTriggerSettings& t = state.trigger;
    // True when all six stored values are zero, which is how the dialog learns that no trigger has
    // been set.
    const bool reset = t.wordA == 0 && t.levelA == 0 && t.wordB == 0 && t.levelB == 0 && t.combination == 0 &&
                       t.preTrigger == 0;
    TriggerObjectInputs in;
    const BitLabelInputs di = BitInputs(false);
    in.connected = di.connected;
    in.read = di.read;
    in.diFunction = di.function;
    in.doFunction = BitInputs(true).function;
    in.outputs = DriveOutputCount(m_settings.m_nDriveSeries);
    // The dialog works with the points one channel gets in the layout shown: 8000 points give 2000
    // in layout 0 and 4000 in layout 4.
    const int points =
        CNewScopeViewModel::PointsPerChannel(state.settings.points, m_cmbLayout->currentIndex());
    CNewTrigerDlg dlg(sources, points, reset, in, this);
    if (RunDialog(dlg) != QDialog::Accepted)
        return;
    const TriggerResults& r = dlg.m_Results;
    state.trigger =
        ScopeTriggerSettings{r.wordA, r.levelA, r.wordB, r.levelB, r.combination, r.preTriggerSamples};
}

// Slot index 2 stands for CH3 and the inputs, 3 for CH4 and the outputs. The channel's address
// picks the dialog: 1 or 2 for the slot's own digital word, 3 to 127 for a monitored word, and
// anything else opens nothing. On CH3, address 2 is therefore ignored.
void CNewScopeView::SelectBits(int slot)
{
    ScopeProgramState& state = GetScopeProgramState();
    const bool di = slot == 2;
    const QString text = m_slots[slot].channel->currentText();
    const int address = m_model.GetChannelAddress(text);
    const int own = di ? 1 : 2;
    int id = 0;
    int mask = 0;
    std::unique_ptr<CBitChoiceDlg> dlg;
    if (address == own) {
        id = own;
        mask = GetSavedBitMask(state.savedMasks, id);
        if (di)
            dlg = std::make_unique<CDISelecDlg>(mask, BitInputs(false), m_settings.m_nDriveSeries, this);
        else
            dlg = std::make_unique<CDOSelecDlg>(mask, BitInputs(true), m_settings.m_nDriveSeries, this);
    } else if (address >= 3 && address <= 127) {
        // Found by the combo's text, since the entry supplies both the id for the saved mask and
        // the bit names.
        const int w = m_model.FindMonitoredWord(text);
        if (w < 0)
            return;
        const CHBit& word = m_model.m_MonitoredWords[size_t(w)];
        id = word.id;
        mask = GetSavedBitMask(state.savedMasks, id);
        dlg = std::make_unique<CChBitDlg>(mask, word.bitNames, this);
    } else {
        return;
    }
    if (RunDialog(*dlg) != QDialog::Accepted)
        return;
    ScopeBitSelection& s = di ? state.diSelection : state.doSelection;
    // Stored even when there is no trace yet, so the choice is ready for the next capture.
    s = ScopeBitSelection{DWORD(dlg->m_nMask), dlg->m_arrNames, dlg->m_arrColors};
    CDIDOChannel& trace = m_wndScope->BitChannel(slot - 2);
    if (trace.m_nCount > 0) {
        trace.SetBits(s.mask, s.names, s.colors);
        m_wndScope->update();
    }
    // Saved under the word's id, so each word gets its own mask back when its dialog opens again.
    // The mask comes before the id here, while GetSavedBitMask takes the id second.
    SetSavedBitMask(state.savedMasks, dlg->m_nMask, id);
}

void CNewScopeView::OnSelectBits3()
{
    SelectBits(2);
}

void CNewScopeView::OnSelectBits4()
{
    SelectBits(3);
}

} // namespace tessvane
