#pragma once
// The oscilloscope view: the trace control above the setting page, the scope's toolbar commands
// with their enabling, the trigger capture (set-up, owned upload worker, progress, display), the
// cursor and locate-time dialogs, the control/status word monitor and config/scope.ini.
#include "platform/WindowMessage.h"
#include "scope/ScopeCursorDlg.h"
#include "scope/kovalin/SampleParamBlock.h"
#include "scope/kovalin/StreamSession.h"
#include "scope/kovalin/TriggerSampler.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <ctime>
#include <functional>

class QAction;
class QMainWindow;
class QProgressBar;
class QTimer;
class QToolBar;

namespace kovalin {

class CChannel;
class CNewScopeCursorDlg;
class COSCSettingChildDialog;
class CTriggerLocationTimeDlg;
class CVScope;
class CWordBitMonitorDlg;
class CInterfaceModbusRtu;
struct SelectedFunctions;

constexpr int IDC_SCOPE_CONTROL = 48059;
constexpr int IDC_SCOPE_PROGRESS = 255;
using scope::WM_SCOPE_CURSOR_CLOSED;
using scope::WM_SCOPE_CURSOR_REFRESH;
constexpr UINT WM_SCOPE_STREAM_DATA = 6076;
// The sampling interval is above what its register holds.
constexpr UINT IDS_SCOPE_INTERVAL_RANGE = 37139;

// The bit-channel names and colours rebuilt from the drive model for loaded files, once per run.
extern SelectedFunctions g_LoadedDISelection;
extern SelectedFunctions g_LoadedDOSelection;

// Toolbar commands, in button order.
enum : int
{
    ID_SCOPE_OPEN_WAVE = 2000,
    ID_SCOPE_SAVE_WAVE = 2001,
    ID_SCOPE_SCREENSHOT = 32862,
    ID_SCOPE_CURSOR = 2003,
    ID_SCOPE_TIPS = 2004,
    ID_SCOPE_LOCATE_TIME = 32908,
    ID_SCOPE_ZOOM = 2005,
    ID_SCOPE_AUTO = 32843,
    ID_SCOPE_COMPARE = 2002,
    ID_SCOPE_CANCEL_COMPARE = 2008,
    ID_SCOPE_RESONANCE = 32817,
    ID_SCOPE_READ_TRIGGER = 32912,
    ID_SCOPE_START = 32915,
    ID_SCOPE_STOP = 32916,
};
extern const int kScopeCommands[14];

class CNewScopeView : public QWidget, public platform::MessageReceiver
{
    Q_OBJECT
public:
    // Creates the toolbar on `frame` (may be null for a bare view) and every child.
    CNewScopeView(QMainWindow* frame, QWidget* parent = nullptr, CInterfaceModbusRtu* link = nullptr);
    ~CNewScopeView() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The file commands (open, save, compare, cancel compare) belong to the waveform files; until
    // one is set a command stays disabled. The handler runs with the view.
    using WaveCommand = std::function<void(CNewScopeView&)>;
    static void SetWaveCommand(int id, WaveCommand handler);

    // Runs a command as its toolbar button would (nothing when it is disabled).
    void RunCommand(int id);
    void UpdateCommandStates();
    QAction* Action(int id) const { return m_actions.value(id); }
    QToolBar* ToolBar() const { return m_wndToolBar; }

    // Settings.
    void LoadScopeSettings();
    void SaveScopeSettings();
    static QString ScopeIniPath();

    // Layout.
    void LayoutChildren();

    // Commands.
    void OnScreenshot();
    void OnCursor();
    void OnToggleTips();
    void OnLocateTime();
    void OnZoom();
    void OnAutoScale();
    void OnResonancePick();
    void OnReadTriggerData();
    void OnStartSampling();
    void OnStopSampling();

    // Trigger sampling.
    BOOL PrepareSampling(TriggerWords& words, SampleParamBlock& block);
    BOOL WriteTriggerSetup(const TriggerWords& words);
    BOOL LoadTriggerSettingsFromDrive();
    void OnScopeProgress(int position);
    // A (0x3113), B (0x3117) and W (0x3116) of the record.
    void OnScopeDataReady(UINT pretrigger, UINT valid, UINT ring, const ScopeSamples& samples);
    void OnScopeFailed();

    // Operations other parts call.
    void ResetAllTraces();
    void ResetCompareTraces();
    BOOL FindTraceByAddress(int address, CChannel& out) const;
    // The record's samples into the traces (at most ScopeShownCount of each), the time base from
    // the setting page, then the whole record shown.
    void ShowCapture(const ScopeSamples& samples, int firstValid);
    void ShowWholeRecord();
    // A loaded record replaces the traces: they are reset, `fill` writes them, then the record
    // counts as data and is shown whole.
    void ReplaceRecord(const std::function<void(CVScope&)>& fill);
    // The common part of every start (zoom off, cursor dialog closed, traces reset, the state).
    void StartPreparation(int state);
    void MeasureLocateTime(QString& offset, QString& time);

    // Message handlers of the scope control and the cursor dialog.
    void OnScopeViewChanged();
    void OnScopeRightClick();
    void OnCursorDlgClosed() { m_bCursorShown = FALSE; }

    // Waveform files: the writer reports a failure through its result (and *error) only; the
    // loaders show their own messages and change nothing when they refuse a file.
    BOOL WriteWaveFile(const QString& path, int samplingType, QString* error = nullptr);
    BOOL LoadWaveFile(const QString& path);
    BOOL LoadCompareWaveFile(const QString& path);
    void OnOpenWave();
    void OnSaveWave();
    void OnCompareWave();
    void OnCancelCompare();

    // Continuous sampling.
    void CollectContinuousChannels();
    void StartContinuous();
    void StopContinuous();
    // Takes every report the stream worker queued into the traces.
    void OnScopeStreamData(WPARAM accepted, LPARAM lost);
    CStreamSession& Stream() { return m_stream; }
    SampleParamBlock m_ContinuousParams;
    // The clock of the automatic save names; local time unless a test sets one.
    std::function<QDateTime()> m_clock;

    CVScope* Scope() const { return m_wndScope; }
    COSCSettingChildDialog* SettingPage() const { return m_pSettingPage; }
    QProgressBar* ProgressBar() const { return m_wndProgress; }
    CNewScopeCursorDlg* CursorDlg() const { return m_pCursorDlg; }
    CTriggerLocationTimeDlg* LocateTimeDlg() const { return m_pLocateTimeDlg; }
    CWordBitMonitorDlg* WordMonitorDlg() const { return m_pWordMonitorDlg; }
    // The worker of the trigger upload; tests wait on it.
    CTriggerSampler& Sampler() { return m_sampler; }

    // The link the view talks through; the settings object's unless a test gives another.
    CInterfaceModbusRtu* m_pLink = nullptr;

    BOOL m_bHasData = FALSE;
    TriggerWords m_TriggerWords{};
    std::time_t m_tStart = 0;
    QString m_strWaveFolder;
    QString m_strChannelFolder;
    BOOL m_bZoom = FALSE;
    BOOL m_bCursorShown = FALSE;
    BOOL m_bTips = FALSE;
    BOOL m_bPick = FALSE;
    int m_nState = 0; // 0 idle, 1 trigger sampling, 2 continuous, 3 reading a stored record

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateToolBar(QMainWindow* frame);
    bool StartUpload(const SampleParamBlock& block);
    // 1 to 65535, what 0x310B holds; otherwise the message and the interval selected.
    bool CheckSamplingInterval();
    void ShowProgress(UINT captionId);
    void PlaceProgress();
    void OnSamplerEvent(const CTriggerSampler::Event& event);
    bool IsStreaming() const;
    bool IsConnected() const;
    bool IsCommandEnabled(int id) const;

    CVScope* m_wndScope = nullptr;
    QProgressBar* m_wndProgress = nullptr;
    CNewScopeCursorDlg* m_pCursorDlg = nullptr;
    CWordBitMonitorDlg* m_pWordMonitorDlg = nullptr;
    CTriggerLocationTimeDlg* m_pLocateTimeDlg = nullptr;
    COSCSettingChildDialog* m_pSettingPage = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QHash<int, QAction*> m_actions;
    QTimer* m_updateTimer = nullptr;

    SampleParamBlock m_startBlock;
    SampleParamBlock m_readBlock;
    CTriggerSampler m_sampler;
    int m_nRunId = 0; // events of another run are dropped

    StreamFillContext StreamContext();
    void AutoSaveStream();
    bool RunWaveCommand(int id);
    CStreamSession m_stream;
    bool m_bSaveFailureShown = false;
};

} // namespace kovalin
