/*
 * Reads drive registers for the identification procedures and turns what it finds into end codes
 * and texts. PollIdentifyProcedure is one worker cycle: the alarm checks run first, then the
 * running register is read, and the cycle either posts an end code and returns -1 or returns the
 * delay to the next one. The tuning flag lives behind the environment's pointer, so its setter and
 * reader need environments that hold the same flag.
 */
#include "identify/kovalin/IdentifyKit.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"

namespace kovalin {

int WaitParamsTaken(CInterfaceModbusRtu* link, const std::function<void(int ms)>& sleep,
                    const std::function<bool()>& quitting, bool stopOnFailedRead, int limitMs)
{
    // `waited` adds up the 100 ms pauses, not the time the reads take. A limit of 10000 allows up
    // to 101 reads, and a limit of 0 still reads once.
    for (int waited = 0;; waited += 100) {
        if (quitting && quitting())
            return -1;
        UINT taken = 0;
        const BOOL read = link->ReadReg16(0x303D, &taken, 10);
        if (read && taken == 1)
            return 1;
        if (!read && stopOnFailedRead)
            return 2;
        if (waited >= limitMs)
            return 0;
        if (sleep)
            sleep(100);
    }
}

UINT IdentifyEndTextId(int code)
{
    return code == 0 ? 35100 : AlarmTextId(code);
}

QString IdentifyEndText(const MotionEnv& env, int code)
{
    return code == 0 ? MotionText(env, 35100) : AlarmText(env, code);
}

int CheckIdentifyAlarm(const MotionEnv& env, bool checkEmergencyStop)
{
    UINT state = 0;
    if (!env.link->ReadReg16(0x2028, &state, 10))
        return 3;
    // Both bits must be set: 0x3000 gives 3 and is a fault, 0x1000 gives 1 and passes.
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
    // A failed read here does not end the procedure; the next poll begins with the state word, and
    // a link that is down ends it there with 3.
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
