/*
 * Runs a repeated identification step on its own thread and offers the register checks and text
 * ids that go with it. Start launches a cycle whose return value sets the pause before the next
 * one, and Stop raises m_quit and joins.
 */
#include "tuning/kovalin/IdentifyKit.h"

#include "gantry/ServoReady.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/Thread.h"
#include "params/kovalin/SysParam.h"
#include "platform/Sync.h"

namespace kovalin {

CIdentifyWorker::CIdentifyWorker(MotionSleeper sleep) : m_sleep(std::move(sleep)) {}

CIdentifyWorker::~CIdentifyWorker()
{
    Stop();
}

void CIdentifyWorker::Start(std::function<int()> cycle)
{
    Stop();
    // Cleared after Stop has joined the old thread, which reads the same flag and would otherwise
    // carry on.
    m_quit.store(false);
    m_thread = std::make_unique<CThread>();
    m_thread->SetExitTimeOut(kMonitorExitTimeOutMs);
    m_thread->StartThread(
        [this, cycle = std::move(cycle)](void*) -> DWORD {
            platform::CCancelScope cancel([this] { return m_quit.load(); });
            while (!m_quit.load()) {
                // The cycle returns its next wait in ms: 200 pauses and repeats, 0 repeats at
                // once, a negative value ends the thread.
                const int next = cycle();
                if (next < 0)
                    break;
                Sleep(next);
            }
            return 0;
        },
        0, nullptr);
}

void CIdentifyWorker::Stop()
{
    m_quit.store(true);
    if (m_thread) {
        platform::CUiWaitScope waiting;
        m_thread.reset(); // joins
    }
}

bool CIdentifyWorker::IsRunning() const
{
    return m_thread && m_thread->IsRunning();
}

void CIdentifyWorker::Sleep(int ms) const
{
    if (m_sleep && ms > 0)
        m_sleep(ms, m_quit);
}

BOOL WriteAccessCode(const MotionEnv& env)
{
    bool ok = false;
    const uint code = env.accessCode.trimmed().toUInt(&ok, 10);
    // Empty or non-numeric text fails the conversion, and 70000 is refused as too large for a
    // 16-bit register.
    if (!ok || code > 0xFFFF)
        return FALSE; // no code configured: the privileged step is refused
    return env.link->WriteReg16(0x0500, code, 10);
}

UINT ServoStateTextId(int state)
{
    switch (state) {
    case 1:
        return 0;
    case 2:
        return 6282;
    case 3:
        return 6283;
    case 4:
        return 6281;
    default:
        return 6277;
    }
}

UINT IdentifyEndTextId(int code)
{
    return code == 0 ? 35100 : AlarmTextId(code);
}

int CheckIdentifyAlarm(const MotionEnv& env, bool checkEmergencyStop)
{
    UINT state = 0;
    if (!env.link->ReadReg16(0x2028, &state, 10))
        return 3;
    // Bits 12 and 13 hold the state: 0x3000 gives 3, a fault, while 0x1000 gives 1. A fault is
    // reported ahead of an emergency stop.
    if (((state >> 12) & 3) == 3)
        return 1;
    if (checkEmergencyStop) {
        UINT estop = 2;
        if (env.link->ReadReg16(0x2002, &estop, 10) && estop != 0)
            return 2;
    }
    return 0;
}

std::atomic<BOOL>& CurrentLoopTuningFlag()
{
    return GetSysParam().m_bCurrentLoopTuning;
}

} // namespace kovalin
