#pragma once
// The linear direct-drive identification steps without their windows: the host's monitor of the
// electrical angle and the feedback pulses, UVW phase-sequence identification (step 1), magnetic
// pole identification (step 2) and the Hall-sensor identification it opens.
#include "identify/kovalin/IdentifyKit.h"
#include "identify/kovalin/PoleIdentify.h"

#include <QList>
#include <QString>

namespace kovalin {

// The electrical angle of a Hall pattern U×4 + V×2 + W: 001 300, 010 180, 011 240, 100 60,
// 101 0, 110 120; 000 and 111 give 0.
int HallSectorAngle(int u, int v, int w);

// The electric angle "P0917", truncated (the monitor of host 6151 and the Hall identification).
constexpr UINT WM_ELECTRIC_ANGLE = platform::WM_USER + 2; // 1026

// Host 6151: every 200 ms "P0917" and "P0936" (1 attempt each), each read that succeeds posted.
class CDDLAllMonitor
{
public:
    static constexpr UINT WM_FEEDBACK_PULSES = platform::WM_USER + 3; // 1027
    static constexpr int kCycleMs = 200;

    explicit CDDLAllMonitor(MotionEnv env);
    ~CDDLAllMonitor();
    void Start();
    void Stop();
    // The stop button: raises the emergency stop (result not checked).
    void RaiseEmergencyStop();

private:
    int Cycle();
    MotionEnv m_env;
    CIdentifyWorker m_worker;
};

// Step 1, page 6077.
class CUVWIdentify
{
public:
    explicit CUVWIdentify(MotionEnv env);
    virtual ~CUVWIdentify();
    // The phase-sequence status line (0x0116, else 0x0115 bit 4), behind the access code.
    virtual void RefreshStatus();
    BOOL Start();
    void OnResult(int code);
    void Destroy();

    QString m_strStatus;
    bool m_bStartEnabled = true;
    bool IsRunning() const { return m_worker.IsRunning(); }

protected:
    // The checks before the start (the drive ready) and the access code the start writes first.
    virtual BOOL StartChecks();
    virtual BOOL WriteStartAccess();
    // TRUE when the drive's state says the sequence stays as it is (an absolute encoder that needs
    // no pole identification): the run ends done without looking at the request flag.
    virtual bool KeepsSequence();
    virtual QString StartFailedText() const;
    // The end of a run whose drive never took the reversed sequence.
    virtual QString TimedOutText() const;

    MotionEnv m_env;

private:
    int WorkerCycle();
    // After the identification: clear the request or reverse the sequence and restart. The code to
    // post, or -1 when the worker was stopped.
    int Complete();

    CIdentifyWorker m_worker;
    std::atomic<bool> m_bTimedOut{false};
};

// Step 2, page 6161.
class CDDLIdentify
{
public:
    explicit CDDLIdentify(MotionEnv env);
    virtual ~CDDLIdentify();
    // The method choices of "P1E00" (2, 3 and 4 left out on a rotary direct drive or when the
    // state word asks for it) and the current one.
    void Open();
    BOOL Start();
    void OnResult(int code);
    void Destroy();

    QList<MethodChoice> m_methods;
    int m_nMethod = -1;
    bool m_bHall = false; // "装有霍尔": shows the Hall button
    bool m_bStartEnabled = true;
    bool m_bAnimating = false;
    bool IsRunning() const { return m_worker.IsRunning(); }

protected:
    virtual bool LeavesOutUpperMethods();
    virtual BOOL StartChecks();
    virtual BOOL WriteStartAccess();
    MotionEnv m_env;

private:
    int WorkerCycle();

    CIdentifyWorker m_worker;
};

// Dialog 6800.
class CHallIdentify
{
public:
    static constexpr UINT WM_HALL_STATE = platform::WM_USER + 1;  // 1025: the Hall input word
    static constexpr UINT WM_HALL_RESULT = platform::WM_USER + 3; // 1027: end code
    static constexpr int kMonitorMs = 500;

    explicit CHallIdentify(MotionEnv env);
    ~CHallIdentify();
    // The monitor starts when the window is first shown.
    void StartMonitor();
    void OnHallState(UINT word);
    void OnElectricAngle(WPARAM value);
    BOOL Start();
    void OnResult(int code);
    void Destroy();

    // U, V, W of a word (bits 13, 14, 15; U and W swapped when reversed).
    void Signals(UINT word, int* u, int* v, int* w) const;

    bool m_bReverse = false; // "UVW反向"
    int m_nU = 0, m_nV = 0, m_nW = 0;
    double m_dPointer = 0;
    bool m_bWarning = false;
    bool m_bStartEnabled = true;
    bool IsRunning() const { return m_worker.IsRunning(); }

private:
    int MonitorCycle();
    int WorkerCycle();

    MotionEnv m_env;
    CIdentifyWorker m_monitor;
    CIdentifyWorker m_worker;
    bool m_bMonitorStarted = false;
};

} // namespace kovalin
