#include "identify/kovalin/IdentifyKit.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"

namespace kovalin {

UINT IdentifyEndTextId(int code)
{
    return code == 0 ? 35100 : AlarmTextId(code);
}

int CheckIdentifyAlarm(const MotionEnv& env, bool checkEmergencyStop)
{
    UINT state = 0;
    if (!env.link->ReadReg16(0x2028, &state, 10))
        return 3;
    if (((state >> 12) & 3) == 3)
        return 1;
    if (checkEmergencyStop) {
        UINT estop = 2;
        if (env.link->ReadReg16(0x2002, &estop, 10) && estop != 0)
            return 2;
    }
    return 0;
}

int PostIdentifyEnd(const CIdentifyWorker& worker, const MotionEnv& env, int code, UINT msg)
{
    if (!worker.Quitting() && env.post)
        env.post(msg, static_cast<WPARAM>(code), 0);
    return -1;
}

int PollIdentifyProcedure(const CIdentifyWorker& worker, const MotionEnv& env, UINT runningReg)
{
    if (const int alarm = CheckIdentifyAlarm(env, true))
        return PostIdentifyEnd(worker, env, alarm);
    UINT running = 1;
    if (env.link->ReadReg16(runningReg, &running, 10) && running == 0)
        return PostIdentifyEnd(worker, env, 0);
    return kIdentifyCycleMs;
}

bool CurrentLoopTuning(const MotionEnv& env)
{
    return env.currentLoopTuning && env.currentLoopTuning->load();
}

void SetCurrentLoopTuning(const MotionEnv& env, bool running)
{
    if (env.currentLoopTuning)
        env.currentLoopTuning->store(running ? TRUE : FALSE);
}

} // namespace kovalin
