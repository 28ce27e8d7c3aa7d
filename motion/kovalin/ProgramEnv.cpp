// The motion environment of Kovalin's windows: the program's drive link and settings.
#include "motion/kovalin/MotionKit.h"

#include "params/kovalin/SysParam.h"

namespace kovalin {

MotionEnv MotionEnv::ForProgram(QWidget* owner, platform::HWND receiver)
{
    CSysParam& sys = GetSysParam();
    MotionEnv env;
    env.link = &sys.m_ModbusOper;
    env.owner = owner;
    env.sleep = &MotionEnv::RealSleep;
    env.post = [receiver](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(receiver, msg, w, l); };
    env.connected = [&sys] { return sys.m_bConnected.load() != FALSE; };
    env.lowWordFirst = sys.m_bLowWordFirst.load();
    env.linearMotor = sys.m_bLinearMotor.load();
    env.ddrMotor = sys.m_bDDRMotor.load();
    env.accessCode = sys.m_Access.m_strFactoryPassword;
    env.codes = &sys;
    env.servoState = [&sys] { return sys.m_nServoState.load(); };
    env.faultText = [&sys] { return sys.GetCurrentFaultText(); };
    env.currentLoopTuning = &sys.m_bCurrentLoopTuning;
    env.saveMotorParams = [&sys] { return sys.SaveMotorParamsAndRestart(); };
    return env;
}

} // namespace kovalin
