#pragma once
// Tessvane's identification controllers: Kovalin's with what Tessvane's dialogs do differently.
// - Inertia: speed 100..1000 and time 20..800 whatever the drive, the two patterns from the first,
//   the ratio downloaded in hundredths truncated (after a tiny epsilon: 1.15 gives 115).
// - UVW order: no phase-sequence status and no check of the drive's absolute-encoder state, its own
//   failure text and a time-out of its own when the drive never takes the reversed sequence.
// - Pole identification of linear motors: every method of P1E00 offered.
// - Current loop: the pole identification must be done (0x3044), the level through "P1E22".
// - Rotary direct drives (dialog 6055): a procedure of its own, below.
#include "identify/kovalin/CurrentLoopTune.h"
#include "identify/kovalin/InertiaIdentify.h"
#include "identify/kovalin/LinearIdentify.h"

namespace tessvane {

class CInertiaIdentify : public kovalin::CInertiaIdentify
{
public:
    explicit CInertiaIdentify(kovalin::MotionEnv env);
    void Open() override;
    BOOL ValidateParams() override;
    double DownloadValue(double ratio) const override;
};

class CUVWIdentify : public kovalin::CUVWIdentify
{
public:
    explicit CUVWIdentify(kovalin::MotionEnv env) : kovalin::CUVWIdentify(std::move(env)) {}
    void RefreshStatus() override {}

protected:
    bool KeepsSequence() override { return false; }
    QString StartFailedText() const override { return QStringLiteral("通信异常"); }
    QString TimedOutText() const override { return QStringLiteral("等待驱动器确认超时"); }
};

class CDDLIdentify : public kovalin::CDDLIdentify
{
public:
    explicit CDDLIdentify(kovalin::MotionEnv env) : kovalin::CDDLIdentify(std::move(env)) {}

protected:
    bool LeavesOutUpperMethods() override { return false; }
};

class CCurrentLoopTune : public kovalin::CCurrentLoopTune
{
public:
    explicit CCurrentLoopTune(kovalin::MotionEnv env) : kovalin::CCurrentLoopTune(std::move(env)) {}

protected:
    BOOL CheckBeforeTuning() override;
    BOOL WriteLevelRegister(UINT value) override;
    BOOL ReadLevelRegister(UINT* value) override;
};

// The pole identification of a rotary direct drive (dialog 6055): behind the access code, with the
// drive idle, 0x200B = 1 starts it; every 50 ms the state, the emergency stop, the fault code 0x2108
// (0x426 is none) and the offset and Z angle are read until 0x200B reads 0; then the motor
// parameters are saved and the drive restarted on request.
class CDDRIdentify
{
public:
    static constexpr UINT WM_POLE_POSITION = platform::WM_USER + 2; // 1026: raw offset, angle in 0.1°
    static constexpr UINT kNoFault = 0x426;

    explicit CDDRIdentify(kovalin::MotionEnv env);
    ~CDDRIdentify();

    void Open();
    // TRUE when the identification runs.
    BOOL Start();
    // The stop button: raises the emergency stop; the worker ends on it.
    void Stop();
    void OnPosition(WPARAM rawOffset, LPARAM rawAngle);
    void OnResult(int code);
    void Destroy();
    bool IsRunning() const { return m_worker.IsRunning(); }

    double m_dOffset = 0;
    double m_dAngle = 0;
    bool m_bStartEnabled = true;
    bool m_bAnimating = false;

private:
    int WorkerCycle();
    void Say(const QString& text) const;

    kovalin::MotionEnv m_env;
    kovalin::CIdentifyWorker m_worker;
};

} // namespace tessvane
