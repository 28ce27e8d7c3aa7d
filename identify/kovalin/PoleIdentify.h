#pragma once
// Magnetic-pole identification (optionally with phase-sequence identification) without its window,
// for both pole-identification dialogs: the absolute-encoder one (6899, fixed Chinese texts and a
// method choice) and the general one (6055, string-table texts). Also the choice of the
// identification dialog that the main frame's command opens.
#include "identify/kovalin/IdentifyKit.h"

#include <QList>
#include <QString>

#include <functional>

namespace kovalin {

class CInterfaceModbusRtu;

// The dialog the identification command opens: 6055, 6151 or 6899, from 0x2028 bit 15 (or the
// frame's own flag), the hundreds digit of 0x0100 and the motor kind (10 attempts per read).
int ChoosePoleIdentifyDialog(CInterfaceModbusRtu* link, bool frameFlag, bool linearMotor, bool ddrMotor);

// One entry of a method combo: the choice's text and value.
struct MethodChoice
{
    QString text;
    int value = 0;
};

class CPoleIdentify
{
public:
    static constexpr UINT WM_POLE_POSITION = platform::WM_USER + 2; // 1026: raw offset, raw angle
    enum class Variant
    {
        Absolute, // dialog 6899
        General   // dialog 6055
    };

    CPoleIdentify(Variant variant, MotionEnv env);
    ~CPoleIdentify();

    // Opening: offset, angle, the phase-sequence switch, (6899) the method choices 0 and 1, the
    // phase-sequence status.
    void Open();
    void RefreshPhaseStatus();
    BOOL Precheck();
    // TRUE when the identification runs.
    BOOL Start();
    // The stop button: raises the emergency stop; the worker ends on it.
    void Stop();
    void OnPosition(WPARAM rawOffset, LPARAM rawAngle);
    void OnResult(int code);
    void Destroy();

    // Saves the motor parameters after a successful identification (the program's progress dialog
    // and restart question by default).
    std::function<int()> m_saveMotorParams;

    // What the dialog shows and takes.
    double m_dOffset = 0;
    double m_dAngle = 0;
    bool m_bPhaseIdentify = true;
    QList<MethodChoice> m_methods; // 6899 only
    int m_nMethod = -1;            // index into m_methods, -1 none
    QString m_strPhaseStatus;
    bool m_bStartEnabled = true;
    bool m_bAnimating = false;
    bool IsRunning() const { return m_worker.IsRunning(); }

private:
    QString Text(const char* absolute, UINT id) const;
    void Show(const QString& text) const;
    int WorkerCycle();

    Variant m_variant;
    MotionEnv m_env;
    CIdentifyWorker m_worker;
    UINT m_lastAngle = 0;
};

} // namespace kovalin
