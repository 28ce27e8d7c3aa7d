#pragma once
// What the identification windows share: the worker that polls a drive procedure every 50 ms, the
// factory access code written to 0x0500 before each procedure, the servo-state texts and the end
// message of a procedure.
#include "motion/kovalin/MotionKit.h"
#include "motion/kovalin/ServoReady.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace kovalin {

constexpr UINT WM_IDENTIFY_RESULT = platform::WM_USER + 1; // 1025; wParam 0 ended, 1 fault, 2 e-stop, 3 link
constexpr int kIdentifyCycleMs = 50;

// The identification worker: a cycle returns the milliseconds to the next cycle, or a negative
// number to end.
using CIdentifyWorker = CCycleWorker;

constexpr int kParamsTakenWaitMs = 10000; // bound of the wait for 0x303D = 1

// After parameters were written for the next start: polls 0x303D (10 attempts) every 100 ms until
// it reads 1, the drive has taken them. 1 then; 0 once `limitMs` passed without it; 2 at a failed
// read when `stopOnFailedRead`; -1 as soon as `quitting` says so.
int WaitParamsTaken(CInterfaceModbusRtu* link, const std::function<void(int ms)>& sleep,
                    const std::function<bool()>& quitting, bool stopOnFailedRead = false,
                    int limitMs = kParamsTakenWaitMs);

// The message of a procedure's end code: 35100 done, 6283, 32788, 6277.
UINT IdentifyEndTextId(int code);
// The same through the environment's texts (done, then the monitor alarms).
QString IdentifyEndText(const MotionEnv& env, int code);

// The common checks of one identification poll: link read of the state word (failure: 3), fault
// bits 12-13 = 3 (1), and, when asked, the emergency stop read into a value preset to 2 (2).
// 0 when all passed.
int CheckIdentifyAlarm(const MotionEnv& env, bool checkEmergencyStop);

// Ends a worker cycle: posts `code` as `msg` to the window unless a stop was asked; returns -1.
int PostIdentifyEnd(const CIdentifyWorker& worker, const MotionEnv& env, int code,
                    UINT msg = WM_IDENTIFY_RESULT);

// One poll of a procedure that clears `runningReg` when it ends: the alarm checks with the
// emergency stop, then end 0 once the register reads 0; otherwise the next poll in 50 ms.
int PollIdentifyProcedure(const CIdentifyWorker& worker, const MotionEnv& env, UINT runningReg);

// The program's flag of a running current-loop tuning (env.currentLoopTuning); without one it
// never reads set.
bool CurrentLoopTuning(const MotionEnv& env);
void SetCurrentLoopTuning(const MotionEnv& env, bool running);

} // namespace kovalin
