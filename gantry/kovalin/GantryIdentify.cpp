/*
 * Runs the single-drive identification procedures on one gantry axis. CGantryIdentify creates a
 * fresh procedure object for the chosen axis at each start, and its two started flags keep a
 * second one from starting before the first has reported. The procedures post their result through
 * the page's sink, and OnResult hands it to the one that was started. The two derived classes
 * replace only the start checks, the access code step and a few choices of the base procedures.
 */
#include "gantry/kovalin/GantryIdentify.h"

#include "gantry/kovalin/GantryInertia.h"
#include "motion/kovalin/ServoReady.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

// The axis' readiness with the step's texts.
BOOL AxisReady(const CGantryAxes& axes, bool master, const MotionEnv& env)
{
    // State 1 alone counts as ready; for other states the user gets the matching text.
    const int state = axes.GetAxisServoState(master);
    if (state == 1)
        return TRUE;
    platform::MessageBox(env.owner, NotReadyText(env, state));
    return FALSE;
}

} // namespace

CGantryUVWIdentify::CGantryUVWIdentify(const CGantryAxes& axes, bool master, MotionEnv axisEnv)
    : CUVWIdentify(std::move(axisEnv)), m_axes(axes), m_bMaster(master)
{
}

BOOL CGantryUVWIdentify::StartChecks()
{
    if (!AxisReady(m_axes, m_bMaster, m_env))
        return FALSE;
    // The older drives' follow switch must be off before the master turns on its own.
    return m_bMaster ? m_axes.CheckFollowEnableOff() : TRUE;
}

BOOL CGantryUVWIdentify::WriteStartAccess()
{
    // The base environment is that of the chosen axis, so the master's is named here; otherwise a
    // slave run would send the code to the slave.
    return WriteAccessCode(m_axes.MasterEnv());
}

QString CGantryUVWIdentify::TimedOutText() const
{
    return MotionTr(m_env, "相序调整后驱动器10秒内未就绪，未重新上电。",
                    "The drive was not ready within 10 s after the phase correction; it was not restarted.");
}

CGantryPoleIdentify::CGantryPoleIdentify(const CGantryAxes& axes, bool master, MotionEnv axisEnv)
    : CDDLIdentify(std::move(axisEnv)), m_axes(axes), m_bMaster(master)
{
}

BOOL CGantryPoleIdentify::StartChecks()
{
    if (!AxisReady(m_axes, m_bMaster, m_env))
        return FALSE;
    // Readiness is checked for either axis, the follow switch only for the master.
    return m_bMaster ? m_axes.CheckFollowEnableOff() : TRUE;
}

BOOL CGantryPoleIdentify::WriteStartAccess()
{
    return WriteAccessCode(m_axes.MasterEnv());
}

CGantryIdentify::CGantryIdentify(CGantryWizard& wizard, MotionPost post)
    : m_wizard(wizard), m_post(std::move(post))
{
}

CGantryIdentify::~CGantryIdentify()
{
    Destroy();
}

MotionEnv CGantryIdentify::AxisEnv(bool master) const
{
    // This is a local copy, so setting the sink and the texts leaves the wizard's own axes
    // untouched.
    MotionEnv env = m_wizard.Axes().AxisEnv(master);
    env.post = m_post;
    // One page for both families, with the string table's texts.
    env.texts = GantryStepTexts(GantryFamilyV1());
    return env;
}

void CGantryIdentify::Open()
{
    // A temporary procedure on the master does the reading. It is gone at the end of this method,
    // so its list and choice are kept here for StartPole.
    CGantryPoleIdentify reader(m_wizard.Axes(), true, AxisEnv(true));
    reader.Open();
    m_methods = reader.m_methods;
    m_nMethod = reader.m_nMethod;
}

bool CGantryIdentify::IsRunning() const
{
    // Tells whether a result is still due, not whether a worker is active. It holds until OnResult
    // or Destroy, so a new start cannot replace an object whose result is on its way.
    return m_bPhaseStarted || m_bPoleStarted;
}

void CGantryIdentify::SelectAxis(bool master)
{
    if (!IsRunning())
        m_bMaster = master;
}

BOOL CGantryIdentify::StartPhase()
{
    if (IsRunning())
        return FALSE;
    m_phase = std::make_unique<CGantryUVWIdentify>(m_wizard.Axes(), m_bMaster, AxisEnv(m_bMaster));
    m_bPhaseStarted = m_phase->Start() != FALSE;
    return m_bPhaseStarted;
}

BOOL CGantryIdentify::StartPole()
{
    if (IsRunning())
        return FALSE;
    m_pole = std::make_unique<CGantryPoleIdentify>(m_wizard.Axes(), m_bMaster, AxisEnv(m_bMaster));
    // The new object has not read the methods itself and must get the list and the choice before
    // Start.
    m_pole->m_methods = m_methods;
    m_pole->m_nMethod = m_nMethod;
    m_bPoleStarted = m_pole->Start() != FALSE;
    return m_bPoleStarted;
}

void CGantryIdentify::OnResult(int code)
{
    if (m_bPhaseStarted && m_phase) {
        // Cleared before the call, so IsRunning is already false while the result is handled. A
        // result that finds neither flag set, such as one arriving after Destroy, is dropped.
        m_bPhaseStarted = false;
        m_phase->OnResult(code);
    } else if (m_bPoleStarted && m_pole) {
        m_bPoleStarted = false;
        m_pole->OnResult(code);
    }
}

void CGantryIdentify::Destroy()
{
    // The objects are kept afterwards and the destructor comes here again, so their Destroy has to
    // bear a second call.
    if (m_phase)
        m_phase->Destroy();
    if (m_pole)
        m_pole->Destroy();
    m_bPhaseStarted = m_bPoleStarted = false;
}

} // namespace kovalin
