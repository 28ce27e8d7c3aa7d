#pragma once
// The repeated single sampling (dialog 6021): one trigger capture of the scope recorded again and
// again, every repetition laid over the earlier ones in a Wavrel trace window (the newest in its
// slot colours, the older grey), saved as a file of its own and listed with its number and time;
// earlier recordings loaded back; rows shown, hidden and highlighted; slots shifted, scaled and
// hidden. The worker posts its results here; only this thread touches the trace window.
#include "platform/WindowMessage.h"
#include "scope/tessvane/RepeatSampling.h"
#include "trace/CorvelTraceAPI.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class COvraButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessvane {

class CNewScopeView;

constexpr int IDD_REPEAT_SAMPLE = 6021;
enum : int
{
    IDC_REPEAT_TRACE = 6246,
    IDC_REPEAT_START = 6247,
    IDC_REPEAT_STOP = 6248,
    IDC_REPEAT_LIST = 6249,
    IDC_REPEAT_COUNT = 6250,
    IDC_REPEAT_NUMBER = 6252,
    IDC_REPEAT_PANEL = 6253,
    IDC_REPEAT_ALL = 6270,
    IDC_REPEAT_PAUSE = 6271,
    IDC_REPEAT_PROGRESS = 6096,
    IDC_REPEAT_TOOL_FIRST = 8448 // load, zoom, move, tip, restore
};
// Per slot CH1..CH4: the label, up, per division, down and show controls.
int RepeatSlotControlId(int row, int slot);

// One repetition: its curves of CH1..CH4 (null where the slot has none) and its time.
struct RepeatSample
{
    std::array<ICurveBase*, 4> curves{};
    qint64 time = 0; // seconds since 1970
};

// The bit words of the CH3 and CH4 slots as one curve per selected bit, in lanes.
struct RepeatBitCurves
{
    CCorvelTraceAPI* api = nullptr;
    std::vector<std::vector<ICurveBase*>> samples; // per repetition: CH3 bits, then CH4 bits
    std::vector<CurveRange> lanes;
    struct Slot
    {
        int mask = 0;
        QStringList names;
        QList<COLORREF> colors;
        bool bitMode = false;
    };
    Slot ch3, ch4;
};

class CRepeatSingSampleDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    explicit CRepeatSingSampleDlg(CNewScopeView* view, QWidget* parent = nullptr);
    ~CRepeatSingSampleDlg() override;

    BOOL OnInitDialog();
    void OnStart();
    void OnStop();
    void OnToolButton(int id);
    void OnLoadFiles(const QStringList& paths);
    void ShiftSlotRange(int slot, bool up);
    void ToggleSlotCurves(int slot);
    void OnPerDivision(int slot);
    QString GetDataFolder() const { return m_strDataFolder; }
    static QString FormatTimeStamp(qint64 time);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // For the tests: the pause between repetitions, the clock, the sleep of the worker, the trash.
    int m_nPauseMs = 1000;
    std::function<QDateTime()> m_now;
    std::function<void(int ms)> m_sleep;
    TrashFile m_trash;

    CCorvelTraceAPI* Trace() const { return m_pTrace.get(); }
    const std::vector<RepeatSample>& Samples() const { return m_Samples; }
    const RepeatBitCurves& BitCurves() const { return m_BitCurves; }
    QTreeWidget* List() const { return m_wndList; }
    bool IsRunning() const { return m_sampler.IsBusy(); }
    void JoinWorker() { m_sampler.Join(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnableControls(bool enable);
    void ClearSamples();
    bool AddSampleCurves(int number, qint64 time, const ScopeSampleStores& stores);
    void AddBitCurves(int number, const ScopeSampleStores& stores, std::vector<ICurveBase*>& out);
    void OnWorkerEvent(const RepeatEvent& event);
    void OnSampleItemChanged(QTreeWidgetItem* item);
    void Highlight(int row);
    void ArrangeControls();
    void EndRun();
    void SetupBitModes();
    void CurveToAll(int slot, const std::function<void(ICurveBase*, int index)>& f);

    CNewScopeView* m_pView = nullptr;
    std::unique_ptr<CCorvelTraceAPI> m_pTrace;
    bool m_bInitialized = false;
    int m_nRequested = 100;
    std::vector<RepeatSample> m_Samples;
    std::array<CurveRange, 4> m_Ranges{};
    bool m_bRangesKnown = false;
    std::array<COvraButton*, 5> m_ToolButtons{};
    int m_nSelectedTool = -1;
    QString m_strDataFolder;
    std::array<QComboBox*, 4> m_cmbPerDiv{};
    QProgressBar* m_wndProgress = nullptr;
    QTreeWidget* m_wndList = nullptr;
    QLineEdit* m_editCount = nullptr;
    RepeatBitCurves m_BitCurves;
    std::array<COLORREF, 4> m_crSlot{0x000000FF, 0x0000FFFF, 0x00CBC0FF, 0x0000FF00};
    ScopeCaptureParams m_Params;
    std::vector<Qt::CheckState> m_RowChecks;
    CRepeatSampler m_sampler;
    QWidget* m_wndTraceHost = nullptr;
    QWidget* m_wndPanel = nullptr;
};

} // namespace tessvane
