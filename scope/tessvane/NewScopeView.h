#pragma once
// Tessvane's oscilloscope view (form 178): the drawing control with its scroll bar on the left,
// the panel of the layout, the four channel slots, the time axis and the capture buttons on the
// right. The view model (NewScopeViewModel.h) holds everything that is not a widget; the view
// keeps its controls and the model in step and answers the scope toolbar.
#include "platform/WindowMessage.h"
#include "scope/tessvane/BitSelection.h"
#include "scope/tessvane/NewScopeViewModel.h"

#include <functional>

#include <QHash>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace tessvane {

class CColourPicker;
class CMFCNewScopeToolBar;
class CNewScopeContiPathDlg;
class CNewScopeCursorDlg;
class CSysParam;
class CVScope;
class CWordBitMonitorDlg;

constexpr int IDD_NEW_SCOPE_VIEW = 178;
constexpr int IDC_SCOPE_PROGRESS = 255;

// The form's other controls.
enum : int
{
    IDC_SCOPE_GROUP_PRESETS = 1180,
    IDC_SCOPE_GROUP_CH1 = 1185,
    IDC_SCOPE_CH1_COLOR = 1186,
    IDC_SCOPE_CH1_SHOW = 1187,
    IDC_SCOPE_CH1_DOWN = 1190,
    IDC_SCOPE_CH1_UP = 1191,
    IDC_SCOPE_CH1_BITS = 1193,
    IDC_SCOPE_GROUP_CH2 = 1196,
    IDC_SCOPE_CH2_COLOR = 1197,
    IDC_SCOPE_CH2_SHOW = 1198,
    IDC_SCOPE_CH2_DOWN = 1201,
    IDC_SCOPE_CH2_UP = 1202,
    IDC_SCOPE_CH2_BITS = 1204,
    IDC_SCOPE_GROUP_CH3 = 1207,
    IDC_SCOPE_CH3_COLOR = 1209,
    IDC_SCOPE_CH3_SHOW = 1210,
    IDC_SCOPE_CH3_DOWN = 1213,
    IDC_SCOPE_CH3_UP = 1214,
    IDC_SCOPE_GROUP_CH4 = 1218,
    IDC_SCOPE_CH4_DOWN = 1222,
    IDC_SCOPE_CH4_UP = 1223,
    IDC_SCOPE_CH4_COLOR = 1224,
    IDC_SCOPE_CH4_SHOW = 1225,
    IDC_SCOPE_GROUP_TIME = 1229,
    IDC_SCOPE_TIME_DIV_LABEL = 1230,
    IDC_SCOPE_TIME_UNIT = 1232,
    IDC_SCOPE_BACK_LABEL = 1233,
    IDC_SCOPE_BACK_COLOR = 1234,
    IDC_SCOPE_INTERVAL_LABEL = 1237,
    IDC_SCOPE_GROUP_RUN = 1238
};

// The controls of one channel slot.
struct ScopeSlotControls
{
    QComboBox* channel = nullptr;
    CColourPicker* colour = nullptr;
    QCheckBox* show = nullptr;
    QPushButton* autoScale = nullptr;
    QComboBox* scale = nullptr;
    QPushButton* down = nullptr;
    QPushButton* up = nullptr;
    QPushButton* bits = nullptr;
};

class CNewScopeView : public QWidget, public platform::MessageReceiver
{
    Q_OBJECT
public:
    CNewScopeView(CSysParam& settings, QWidget* parent = nullptr);
    ~CNewScopeView() override;

    // The frame's toolbar: its commands come here.
    void AttachToolBar(CMFCNewScopeToolBar* toolBar);
    // The start-up: the drawing control, the settings files, the channel lists, the combos, the
    // scales, the arrangement and the word monitor.
    void OnInitialUpdate();
    void ArrangeControls();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Start-up steps.
    void RefreshTimeBase();
    BOOL BuildChannelTable();
    BOOL LoadMonitoredWords();
    void FillChannelCombos();
    void LoadScopeSettings();
    void SaveScopeSettings();
    void CollectChannelSelection();

    // Enabling of the slot controls.
    void EnableChannel1();
    void EnableChannel2(BOOL enable);
    void EnableAnalogControls3(BOOL enable);
    void EnableAnalogControls4(BOOL enable);
    void EnableChannel3(BOOL enable);
    void EnableChannel4(BOOL enable);
    // The layout and CH3/CH4 selection changes.
    void OnLayoutChange();
    void OnChannel3Change();
    void OnChannel4Change();

    // Scales, time axis, scroll bar and the interval edit.
    void InitScaleCombos();
    void OnScaleChange(int channel);
    void FillScaleCombo(const CChannel& trace, QComboBox* combo);
    void SelectScaleEntry(QComboBox* combo, const CChannel& trace);
    void FillTimeDivCombo();
    void OnTimeDivChange();
    void OnHScroll(int code, int position);
    void OnIntervalKillFocus();
    void OnScopeCursorChanged();

    // Waveform files (the controls follow a loaded file).
    BOOL SaveWaveFile(const QString& path, int kind);
    BOOL LoadWaveFile(const QString& path);
    BOOL LoadCompareWaveFile(const QString& path);

    // Commands of the toolbar and the form; a toolbar command does nothing while disabled.
    void RunCommand(int id);
    void UpdateCommandStates();
    void OnCursorDialog();
    void OnContinuousSavePath();
    void OnResonancePoint();
    // 32825: the repeated single sampling, modal over the view.
    void OnRepeatSampling();
    // What a repeated sampling run takes of the view: the slots as the combos show them, then the
    // capture's parameters, period and record (FALSE after the view's message).
    BOOL PrepareRepeatCapture(ScopeCaptureParams& params, double& samplingPeriodMs,
                              ScopeSamplingRecord& record);

    // Trigger capture and continuous recording.
    void OnSingleCapture();
    void OnScopeProgress(int position);
    void OnScopeDataReady(UINT pretrigger, UINT valid, const ScopeSampleStores& stores);
    void OnScopeFailed(int failure, int linkError);
    void BindCapturedTraces(int firstValid, const ScopeSampleStores& stores);
    void ClearTraces();
    void OnContinuousCapture();

    // The form's and toolbar's other commands.
    void OnColourPicked();
    void OnPreset(int preset);
    void OnOpenWaveFile();
    void OnSaveWaveFile();
    void OnCompareWaveFile();
    void OnCancelCompare();
    void OnCrosshair();
    void OnAutoScaleAll();
    void OnSnapshot();
    void OnZoomIn();
    void OnZoomOut();
    void OnTriggerCondition();
    void OnSelectBits3();
    void OnSelectBits4();
    void OnScopeRightClick();
    void OnShowChannel(int k);
    void OnAutoScaleChannel(int k);
    void OnShiftChannel(int k, bool up);

    // How the view runs a modal dialog of its own (trigger, bit choices); tests answer them here.
    // Unset: exec().
    std::function<int(QDialog&)> m_runDialog;
    // The clock of the capture start and of the automatic save names; unset: now.
    std::function<QDateTime()> m_now;

    CNewScopeViewModel& Model() { return m_model; }
    CVScope* Scope() const { return m_wndScope; }
    QScrollBar* ScrollBar() const { return m_wndScroll; }
    QProgressBar* ProgressBar() const { return m_wndProgress; }
    CNewScopeCursorDlg* CursorDlg() const { return m_pCursorDlg; }
    CNewScopeContiPathDlg* PathDlg() const { return m_pPathDlg; }
    CWordBitMonitorDlg* WordMonitor() const { return m_pWordMonitor; }
    const ScopeSlotControls& Slot(int k) const { return m_slots[k]; }
    // The control of a form id (null for none).
    QWidget* Control(int id) const { return m_controls.value(id); }

    // The program folder the settings files are below.
    QString m_strExeDir;
    // The flags of the toolbar's check states.
    BOOL m_bZoom = FALSE;
    BOOL m_bCursorShown = FALSE;
    BOOL m_bCrosshair = FALSE;
    BOOL m_bCapturing = FALSE;
    BOOL m_bResonance = FALSE;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QGroupBox* Group(int id, const QString& title, int height);
    template <class W> W* Add(QWidget* parent, int id, const QRect& geometry, W* widget);
    void BuildSlot(QGroupBox* group, int k, const int (&ids)[8], bool bitsFirst);
    void EnableIds(std::initializer_list<int> ids, BOOL enable);
    void SyncScrollBar();
    void SyncControlsFromModel();
    void OnScrollAction(int action);
    void OnChannelSelected(int k);
    void PlaceProgress();
    bool IsContinuous() const;
    bool IsCommandEnabled(int id) const;
    void ConnectCommands();
    void OnSamplerEvent(const kovalin::CTriggerSampler::Event& event);
    void ResetForRecording();
    void SelectBits(int slot);
    int RunDialog(QDialog& dialog);
    QDateTime Now() const;
    BitLabelInputs BitInputs(bool outputs) const;

    CSysParam& m_settings;
    CNewScopeViewModel m_model;
    CVScope* m_wndScope = nullptr;
    QScrollBar* m_wndScroll = nullptr;
    QProgressBar* m_wndProgress = nullptr;
    QComboBox* m_cmbLayout = nullptr;
    QComboBox* m_cmbTimeDiv = nullptr;
    QLineEdit* m_edtInterval = nullptr;
    QLabel* m_lblTimeBase = nullptr;
    CColourPicker* m_btnBackColour = nullptr;
    ScopeSlotControls m_slots[4];
    QList<QGroupBox*> m_groups;
    QHash<int, QWidget*> m_controls;
    QPointer<CMFCNewScopeToolBar> m_pToolBar;
    CNewScopeCursorDlg* m_pCursorDlg = nullptr;
    CNewScopeContiPathDlg* m_pPathDlg = nullptr;
    CWordBitMonitorDlg* m_pWordMonitor = nullptr;
    int m_nRunId = 0;
};

} // namespace tessvane
