/*
 * Runs the inertia identification between the window's thread and the monitor. Enable makes its
 * checks, writes the parameters and starts the monitor, whose cycle looks for alarms, sends the
 * command word for the current JOG state and reads the ratio back. The two sides share the JOG
 * state and the ratio as atomics, and the monitor reports to the window only by posted messages.
 * DisableServo and Destroy both stop the monitor before they write 0x41.
 */
#include "identify/kovalin/InertiaIdentify.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <algorithm>
#include <cmath>

namespace kovalin {

// The sleep function is taken from m_env, since `env` has already been moved from; m_env is
// declared first and so is ready.
CInertiaIdentify::CInertiaIdentify(MotionEnv env) : m_env(std::move(env)), m_monitor(m_env.sleep) {}

CInertiaIdentify::~CInertiaIdentify()
{
    // The atomics used by the cycle are declared after m_monitor and would be destroyed before it,
    // so the worker is stopped explicitly.
    m_monitor.Stop();
}

void CInertiaIdentify::Open()
{
    UINT limit = 0;
    m_nSpeedLimit = m_env.link->ReadReg16(0x0012, &limit, 10) ? static_cast<int>(limit) : 1000;
    // A drive limit of 3000 becomes 1000, one of 800 stays.
    m_nSpeedLimit = std::min(m_nSpeedLimit, 1000);
    if (m_env.linearMotor)
        m_nMaxSpeed = 400;
    else if (m_env.ddrMotor)
        m_nMaxSpeed = std::min(m_nSpeedLimit, 100);
    else
        m_nMaxSpeed = 500;
}

QString CInertiaIdentify::SpeedUnit() const
{
    return m_env.linearMotor ? QStringLiteral("mm/s") : QStringLiteral("rpm");
}

QString CInertiaIdentify::SpeedGroupText() const
{
    return FormatText(MotionText(m_env, 6274),
                      {QString::number(SpeedLowerBound()), QString::number(m_nSpeedLimit)});
}

// Both bounds are inclusive. WriteParams casts the values unchecked, so this has to pass first.
BOOL CInertiaIdentify::ValidateParams()
{
    const int lower = SpeedLowerBound();
    if (m_nMaxSpeed < lower || m_nMaxSpeed > m_nSpeedLimit) {
        platform::MessageBox(
            m_env.owner,
            FormatText(MotionText(m_env, 6285), {QString::number(lower), QString::number(m_nSpeedLimit)}));
        return FALSE;
    }
    if (m_nAccTime < 20 || m_nAccTime > 800) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 61446));
        return FALSE;
    }
    return TRUE;
}

BOOL CInertiaIdentify::WriteParams()
{
    CInterfaceModbusRtu* link = m_env.link;
    // The first failed write skips the rest, but registers already written keep their new values.
    if (!link->WriteReg16(0x1A05, static_cast<UINT>(m_nMode), 10) ||
        !link->WriteReg16(0x1A06, static_cast<UINT>(m_nMaxSpeed), 10) ||
        !link->WriteReg16(0x1A07, static_cast<UINT>(m_nAccTime), 10)) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 6277));
        return FALSE;
    }
    return TRUE;
}

// The result is the state afterwards, so a refused Enable and a disable both give FALSE.
BOOL CInertiaIdentify::OnEnableButton()
{
    if (!m_bEnabled)
        return Enable();
    DisableServo();
    return FALSE;
}

BOOL CInertiaIdentify::Enable()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT online = 0;
    if (link->ReadReg16(0x1A03, &online, 10) && online != 0) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 6275));
        return FALSE;
    }
    if (!ValidateParams())
        return FALSE;
    if (const int state = ReadServoState(link, 10); state != 1) {
        platform::MessageBox(m_env.owner, NotReadyText(m_env, state));
        return FALSE;
    }
    if (link->CheckPoleIdentify() != 0)
        return FALSE;
    UINT estop = 0;
    if (link->ReadReg16(0x2002, &estop, 5) && estop != 0) {
        if (platform::MessageBox(m_env.owner, MotionText(m_env, 6276), QString(),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        // The result is not needed here: the monitor reads 0x2002 in each later cycle and raises
        // alarm 2 if it is still set.
        link->WriteReg16(0x2002, 0, 10);
    }
    if (!WriteParams())
        return FALSE;
    return StartEnabled();
}

BOOL CInertiaIdentify::StartEnabled()
{
    // All of this is set before Start because the cycle reads it. DisableServo leaves the JOG
    // state at 3, which would make the first command word of the next run 0x41.
    m_bEnabled = 1;
    m_nJogState.store(0);
    // The 300 ms before the first command word pass on the monitor, not on the window's thread.
    m_bFirstCycle = true;
    m_monitor.Start([this] { return MonitorCycle(); });
    return TRUE;
}

int CInertiaIdentify::MonitorCycle()
{
    if (m_bFirstCycle) {
        m_bFirstCycle = false;
        return kEnableWaitMs;
    }
    // Ends the cycle with -1; once a stop was asked for, nothing is posted to the window.
    const auto alarm = [this](int code) {
        if (!m_monitor.Quitting() && m_env.post)
            m_env.post(WM_TUNE_ALARM, static_cast<WPARAM>(code), 0);
        return -1;
    };
    if (m_env.connected && !m_env.connected())
        return alarm(3);
    if (ReadServoState(m_env.link, 3) == 3)
        return alarm(1);
    UINT estop = 0;
    if (m_env.link->ReadReg16(0x2002, &estop, 1) && estop != 0)
        return alarm(2);
    static constexpr UINT kWords[] = {0x01, 0x11, 0x21, 0x41};
    // The JOG state is the index into kWords: 0 sends 0x01, forward 0x11, reverse 0x21 and disable
    // 0x41. The clamp keeps the index inside the table.
    const int state = std::clamp(m_nJogState.load(), 0, 3);
    m_env.link->WriteReg16(0x200A, kWords[state], 10);
    UINT value = 0;
    if (m_env.link->ReadReg16(0x3031, &value, 1)) {
        // The register holds hundredths, so 1234 is 12.34. The ratio is stored before the message
        // is posted, because the window reads it through InertiaRatio.
        m_dInertiaRatio.store(value / 100.0);
        if (!m_monitor.Quitting() && m_env.post)
            m_env.post(WM_INERTIA_VALUE, value, 0);
    }
    return kMonitorCycleMs;
}

void CInertiaIdentify::DisableServo()
{
    // State 3 comes first, so a cycle that loads it from now on sends 0x41 and no jog word. The
    // write after Stop covers the case that no further cycle comes.
    m_nJogState.store(3);
    m_bEnabled = 0;
    m_monitor.Stop();
    m_env.link->WriteReg16(0x200A, 0x41, 10);
}

void CInertiaIdentify::OnJogButton(int id, WORD notification)
{
    if (id != kForwardButton && id != kReverseButton)
        return;
    // Only 0x0201 starts a jog; any other notification from either button returns to 0 and ends
    // it.
    if (notification == 0x0201)
        m_nJogState.store(id == kForwardButton ? 1 : 2);
    else
        m_nJogState.store(0);
}

void CInertiaIdentify::OnAlarm(int code)
{
    platform::MessageBox(m_env.owner, AlarmText(m_env, code));
    // The monitor ended itself when it posted the alarm, but m_bEnabled is still 1 and 0x41 has
    // yet to be sent.
    DisableServo();
}

double CInertiaIdentify::DownloadValue(double ratio) const
{
    // Rounded, so the value the drive estimated goes back as it was read (12.34 -> 1234).
    return std::round(ratio * 100.0);
}

BOOL CInertiaIdentify::Download()
{
    const double raw = DownloadValue(m_dInertiaRatio.load());
    // The register has 16 bits, so 655.35 is the largest ratio. The check precedes the cast, as
    // converting a negative or too large double to UINT is undefined; NaN fails it too.
    const bool inRange = raw >= 0 && raw <= 65535;
    const BOOL ok = inRange && m_env.link->WriteReg16(0x060A, static_cast<UINT>(raw), 10);
    platform::MessageBox(m_env.owner, MotionText(m_env, ok ? 6279 : 6280));
    return ok;
}

void CInertiaIdentify::Destroy()
{
    m_monitor.Stop();
    m_env.link->WriteReg16(0x200A, 0x41, 10);
}

} // namespace kovalin
