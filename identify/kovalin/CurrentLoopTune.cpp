/*
 * Runs one current-loop tuning at a time on the drive and keeps the state a page shows about it.
 * Start does the checks, writes the level and then the command, and hands over to the worker,
 * which polls until a result code reaches OnResult. Levels are mirrored in the register: level 60
 * is written as 39. m_bRunning records that this object set the program-wide tuning flag, so
 * Finish and Destroy clear it only in that case.
 */
#include "identify/kovalin/CurrentLoopTune.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <algorithm>

namespace kovalin {

CCurrentLoopTune::CCurrentLoopTune(MotionEnv env) : m_env(std::move(env)), m_worker(m_env.sleep) {}

CCurrentLoopTune::~CCurrentLoopTune()
{
    Destroy();
}

// A register value above 99 would give a negative level, so the clamp turns 120 (99 - 120 = -21)
// into 0.
void CCurrentLoopTune::Open()
{
    UINT value = 0;
    if (m_env.link->ReadReg16(0x1E16, &value, 10))
        m_nLevel = std::clamp(kMaxLevel - static_cast<int>(value), 0, kMaxLevel);
}

BOOL CCurrentLoopTune::LevelDown()
{
    if (m_nLevel <= 0)
        return FALSE;
    --m_nLevel;
    return TRUE;
}

BOOL CCurrentLoopTune::LevelUp()
{
    if (m_nLevel >= kMaxLevel)
        return FALSE;
    ++m_nLevel;
    return TRUE;
}

BOOL CCurrentLoopTune::Start()
{
    // A worker left from an earlier run is stopped first, so that two never poll the same
    // register.
    m_worker.Stop();
    CInterfaceModbusRtu* link = m_env.link;
    if (!CheckServoReady(m_env))
        return FALSE;
    const auto failed = [this] {
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return FALSE;
    };
    if (!WriteAccessCode(m_env))
        return failed();
    // This check shows its own message, so its FALSE goes straight back without the general
    // command-failed text.
    if (!CheckBeforeTuning())
        return FALSE;
    m_nLevel = std::clamp(m_nLevel, 0, kMaxLevel);
    if (!WriteLevelRegister(static_cast<UINT>(kMaxLevel - m_nLevel)))
        return failed();
    // The level has to be in the drive before this write, because 0x2010 is the command the worker
    // then watches.
    if (!link->WriteReg16(0x2010, 3, 10))
        return failed();
    m_bStartEnabled = false;
    m_lamp = Lamp::Running;
    m_bLampShown = true;
    m_bResultShown = false;
    m_bRunning = true;
    m_worker.Start([this] { return WorkerCycle(); });
    SetCurrentLoopTuning(m_env, true);
    return TRUE;
}

BOOL CCurrentLoopTune::CheckBeforeTuning()
{
    // A read that fails here does not block the tuning; only values actually read can refuse it.
    CInterfaceModbusRtu* link = m_env.link;
    UINT motor = 0, poles = 0;
    if (link->ReadReg16(0x0100, &motor, 10) && CSysParam::NeedsPoleIdentify(&motor) &&
        link->ReadReg16(0x3044, &poles, 10) && poles == 0) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 35002));
        return FALSE;
    }
    if (m_env.linearMotor) {
        UINT method = 0;
        if (link->ReadReg16(0x1E00, &method, 10) && method == 2) {
            UINT state = method; // a failed read keeps the 2 and passes
            link->ReadReg16(0x3044, &state, 10);
            if (state != 2) {
                platform::MessageBox(m_env.owner, MotionText(m_env, 35003));
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CCurrentLoopTune::WriteLevelRegister(UINT value)
{
    return m_env.link->WriteReg16(0x1E16, value, 10);
}

BOOL CCurrentLoopTune::ReadLevelRegister(UINT* value)
{
    return m_env.link->ReadReg16(0x1E16, value, 10);
}

int CCurrentLoopTune::WorkerCycle()
{
    return PollIdentifyProcedure(m_worker, m_env, 0x2010);
}

void CCurrentLoopTune::OnResult(int code)
{
    // The state is settled by Finish before either message box, so the flag is already cleared
    // while the box is up. If the level cannot be read back, m_strResult keeps its former text.
    m_worker.Stop();
    if (code == 0) {
        m_lamp = Lamp::Success;
        m_bResultShown = true;
        UINT value = 0;
        if (ReadLevelRegister(&value))
            m_strResult =
                FormatText(MotionText(m_env, 35000), {QString::number(kMaxLevel - static_cast<int>(value))});
        Finish();
        platform::MessageBox(m_env.owner, MotionText(m_env, 35001));
        return;
    }
    m_lamp = Lamp::Failure;
    Finish();
    platform::MessageBox(m_env.owner, AlarmText(m_env, code));
}

void CCurrentLoopTune::Finish()
{
    m_bStartEnabled = true;
    if (m_bRunning)
        SetCurrentLoopTuning(m_env, false);
    m_bRunning = false;
}

// May run twice, from the page and again from the destructor; the second call finds m_bRunning
// false. m_lamp stays as it was, so a page must reset a running lamp itself.
void CCurrentLoopTune::Destroy()
{
    m_worker.Stop();
    if (m_bRunning)
        SetCurrentLoopTuning(m_env, false);
    m_bRunning = false;
}

} // namespace kovalin
