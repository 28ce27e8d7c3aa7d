#pragma once
// The preset position table without its windows: 16 segments with the editor, their checks, the
// run range, loading from the drive or a ".multitask" file, saving and downloading
// (CMultiTaskTable, which the preset position page uses as it is), and the task editor's run
// from the PC with the monitor, the keep-alive word, the running segment, the drawn profile and
// the offline mode (CMultiMotionTask).
#include "motion/kovalin/MotionKit.h"
#include "motion/kovalin/MultiTaskFile.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace kovalin {

class CSingleWaveChart;

constexpr int kTaskSegments = 16;
// The task run's monitor: wParam 1, lParam the running segment of 0x175C.
constexpr UINT WM_TASK_SEGMENT = 1025;

class CMultiTaskTable
{
public:
    enum Ctrl
    {
        IDC_RESTORE = 6706,
        IDC_LOAD_DRIVE = 6703,
        IDC_LOAD_FILE = 6715,
        IDC_SAVE_FILE = 6717,
        IDC_LIST = 6702,
        IDC_MODE = 6400,
        IDC_END = 6709,
        IDC_START_SEG = 6707,
        IDC_COMMAND = 6402,
        IDC_TASK = 6356,
        IDC_DISTANCE = 6710,
        IDC_SPEED = 6711,
        IDC_ACC = 6712,
        IDC_WAIT = 6713,
        IDC_APPLY = 6705,
    };
    static constexpr const char* kFileFilter = "Multi Task File(*.multitask);;All Files(*.*)";
    static constexpr const char* kDefaultFileName = "Multi Task ";

    explicit CMultiTaskTable(MotionEnv env);
    virtual ~CMultiTaskTable() = default;

    // Segments with the defaults, the editor's speed, numbers 1..16; range from segment 1 to 1.
    void InitTable();
    void CreateTasks();
    void UpdateAccLimit();
    // The editor against the limits: 38006-38009, FALSE at the first failure.
    BOOL ValidateTask();
    // The same checks of one segment without a message; the message id (and text) when it fails.
    UINT CheckSegment(const MotionTaskSegment& s, QString* text) const;
    void UpdateRangeFlags();
    // Copies the segment into the editor (and the task combo); false for an index outside.
    virtual bool SelectSegment(int index);
    // Editor into the chosen segment after the checks.
    virtual bool OnBnClickedApply();
    void OnBnClickedRestore();
    void LoadFromDrive();
    // The longest acc-dec time a segment of this speed may have (5 × speed, at most 5000).
    virtual std::int64_t AccLimit(std::int64_t speed) const;
    const MotionEnv& Env() const { return m_env; }

    // Every segment, the range and the choices, whatever their source: a segment that would not
    // run (speed 0, out of range) is refused with its message before anything is written.
    BOOL CheckDownload();
    // The writes alone, stopping at the first failure (segments, then mode, start, count, type).
    BOOL DownloadTasks();
    BOOL LoadFile(const QString& path);
    BOOL SaveFile(const QString& path) const;
    MultiTaskFileData FileData() const;
    void OnLoadFileButton();
    void OnSaveFileButton();

    bool IsCtrlEnabled(int id) const;
    // The list cells: number, distance, speed, acc-dec, wait ("%lld").
    QString CellText(int row, int column) const;

    std::vector<MotionTaskSegment> m_segments;
    std::int64_t m_nDistance = 10000, m_nSpeed = 200, m_nAccDec = 10, m_nWait = 10;
    int m_nSpeedLimit = 1000;
    int m_nAccLimit = 0;
    int m_nRunningSegment = -1;
    int m_nMode = 0;         // 6400
    int m_nEnd = 0;          // 6709, -1 no selection
    int m_nStart = 0;        // 6707
    int m_nCommandType = 0;  // 6402
    int m_nTask = 0;         // 6356
    QString m_strSpeedRange; // 6755
    QString m_strAccRange;   // 6812

    // The load from the drive takes the run settings (0x1700, 0x1705, 0x1701, 0x1704) too.
    bool m_bLoadRunSettings = true;
    // The table is saved to and loaded from ".multitask" files.
    bool m_bFileButtons = true;

protected:
    MotionEnv m_env;
    std::map<int, bool> m_ctrl;
};

// The process-wide keep-alive toggle of the task run: true when the next word is 50010.
extern std::atomic<bool> g_bTaskKeepAliveHigh;

class CMultiMotionTask : public CMultiTaskTable
{
public:
    static constexpr int IDC_RUN = 6704;
    static constexpr int IDC_RUNNING = 6714;
    static constexpr int IDC_CONVERT = 6782;
    static constexpr int IDC_USER_DISTANCE = 6716;
    static constexpr int IDC_OFFLINE = 6270;
    static constexpr int IDC_OFFLINE_NOTE = 6892;
    static constexpr const char* kOfflineCode = "P0554";

    explicit CMultiMotionTask(MotionEnv env);
    ~CMultiMotionTask() override;

    void OnInitDialog();
    // The monitor's report of a keep-alive that did not go out: the run ends (nothing once stopped).
    void OnKeepAliveFailed();
    bool SelectSegment(int index) override;
    bool OnBnClickedApply() override;
    // The distance in user units of the editor (mm on linear motors, revolutions otherwise).
    double UserDistance(std::int64_t distance) const;
    BOOL DrawTaskProfile();
    void OnBnClickedConvert();
    void OnBnClickedRun();
    void StopRun();
    void OnRunSegment(int value);
    void OnTaskAlarm(int code);
    void OnBnClickedOfflineRun(bool ticked);
    void OnDestroy();
    void EnableTaskControls(bool e);

    CSingleWaveChart* m_pChart = nullptr;
    double m_dScale = 1048576.0;
    int m_nGearNum = 1048576;
    int m_nGearDen = 10000;
    bool m_bRunning = false;
    bool m_bOfflineCapable = false;
    bool m_bOffline = false;   // 6270 ticked
    QString m_strRunning;      // 6714
    QString m_strUserDistance; // 6716
    QString m_strDistanceUnit; // 6781
    QString m_strSpeedUnit;    // the chart's
    UINT m_nRunText = 38013;

protected:
    // The scale of the distance conversion (0x0105, or P0030 for a linear motor) and the gears.
    virtual void ReadMotorData();
    // The gears 0x1303 / 0x1305, each kept when its read fails.
    void ReadGears();
    // One cycle of the run's monitor; false ends it.
    virtual bool MonitorCycle();
    // A download, start or stop that did not go out.
    virtual QString DownloadFailedText() const;
    virtual QString KeepAliveFailedText() const;
    // The offline run switch P0554 when the model has it.
    bool m_bOfflineRow = true;
    // A class that overrides MonitorCycle stops the monitor in its own destructor, before its part
    // of the object goes while the worker may still be calling it.
    void StopMonitor() { m_monitor.Stop(); }

private:
    CMotionMonitor m_monitor;
};

} // namespace kovalin
