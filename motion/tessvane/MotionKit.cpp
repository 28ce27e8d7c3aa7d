#include "motion/tessvane/MotionKit.h"

#include "link/tessvane/SlaveLink.h"
#include "motion/kovalin/ServoReady.h"
#include "params/tessvane/SlaveCodes.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/tessvane/MotorSave.h"

#include <QDialog>
#include <QKeyEvent>

#include <cmath>

namespace tessvane {

namespace {

QString Alarm(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("设备故障");
    case 2:
        return QStringLiteral("设备急停");
    default:
        return QStringLiteral("通信已断开");
    }
}

QString CommandFailed()
{
    return QStringLiteral("通信失败");
}

// Kovalin's text of the id, or Tessvane's where its dialogs word it differently.
QString Text(UINT id)
{
    switch (id) {
    case 38218:
        return QStringLiteral("自调整结束");
    case 35100:
        return QStringLiteral("辨识完成");
    case 35200:
        return QStringLiteral("Step1 UVM辨识");
    default:
        return kovalin::LoadResString(id, kovalin::LANG_CHINESE_SIMPLIFIED);
    }
}

// What the environment's pointers point into.
struct SlaveAccess
{
    SlaveAccess(CInterfaceModbusRtu* l, const CLinkSettings& settings, BYTE slave)
        : link(l, slave), codes(settings, slave)
    {
    }
    CSlaveLink link;
    CSlaveCodes codes;
    std::atomic<bool> lost{false};
};

} // namespace

const kovalin::MotionTexts& MotionTexts()
{
    static const kovalin::MotionTexts texts{&Text, &Alarm, &kovalin::DeviceReadyRefusalText, &CommandFailed};
    return texts;
}

MotionEnv SlaveMotionEnv(CInterfaceModbusRtu* link, const CLinkSettings& settings, BYTE slave, QWidget* owner,
                         platform::HWND receiver)
{
    auto access = std::make_shared<SlaveAccess>(link, settings, slave);
    SlaveAccess* a = access.get();
    a->link.SetLinkLostHandler([a] { a->lost.store(true); });
    MotionEnv env;
    env.link = &a->link;
    env.codes = &a->codes;
    env.keep = access;
    env.owner = owner;
    env.sleep = &MotionEnv::RealSleep;
    env.post = [receiver](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(receiver, msg, w, l); };
    env.lowWordFirst = settings.LinkLowWordFirst();
    env.linearMotor = settings.LinkLinearMotor();
    env.ddrMotor = settings.LinkDDRMotor();
    env.texts = &MotionTexts();
    env.connected = [a] { return !a->lost.load(); };
    env.saveMotorParams = [a, owner] { return SaveMotorParamsAndRestart(&a->link, owner); };
    return env;
}

MotionEnv ProgramMotionEnv(QWidget* owner, platform::HWND receiver)
{
    CSysParam& sys = GetSysParam();
    MotionEnv env = SlaveMotionEnv(sys.m_pLink, sys, sys.m_nSlaveAddr.load(), owner, receiver);
    const auto linkUp = env.connected;
    env.connected = [&sys, linkUp] { return sys.m_bDeviceInfoValid.load() != 0 && linkUp(); };
    env.accessCode = sys.FactoryAccessCode();
    env.servoState = [&sys] { return sys.m_nServoState.load(); };
    env.jogServoOn = &sys.m_bJogServoOn;
    return env;
}

BOOL CheckDeviceReady(const MotionEnv& env)
{
    return kovalin::CheckServoReady(env);
}

BOOL CheckJogSettings(const MotionEnv& env, int speed, int maxSpeed, int timeMs)
{
    if (speed < 1 || speed > maxSpeed) {
        platform::MessageBox(env.owner, QStringLiteral("JOG速度超限[1, %1]").arg(maxSpeed));
        return FALSE;
    }
    if (timeMs < 1 || timeMs > 5000) {
        platform::MessageBox(env.owner, QStringLiteral("JOG加减速时间超限[1, 5000]"));
        return FALSE;
    }
    return TRUE;
}

bool ClosedByEscape(QDialog* dialog, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    dialog->close();
    return true;
}

std::int64_t RampValue(std::int64_t accMs, std::int64_t speed)
{
    return static_cast<std::int64_t>(
        std::trunc(static_cast<double>(accMs) * 1000.0 / static_cast<double>(speed)));
}

std::int64_t RampTimeBound(std::int64_t speed)
{
    // trunc(t × 1000 / v) <= 65535 exactly while t × 1000 < 65536 × v
    return (65536 * speed + 999) / 1000 - 1;
}

} // namespace tessvane
