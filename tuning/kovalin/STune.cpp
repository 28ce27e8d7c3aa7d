#include "tuning/kovalin/STune.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <algorithm>

namespace kovalin {

namespace {
void Say(const MotionEnv& env, UINT id)
{
    platform::MessageBox(env.owner, MotionText(env, id));
}
void SayCommandFailed(const MotionEnv& env)
{
    platform::MessageBox(env.owner, CommandFailedText(env));
}
} // namespace

CSTune::CSTune(MotionEnv env) : m_env(std::move(env)), m_thread(m_env.sleep) {}

CSTune::~CSTune()
{
    m_thread.Stop();
}

bool CSTune::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

void CSTune::EnableLevelControls(bool enable)
{
    for (int id : {IDC_SLIDER, IDC_MINUS, IDC_SET, IDC_FINISH, IDC_PLUS, IDC_LEVEL, IDC_UPPER, IDC_LOCAL})
        m_ctrl[id] = enable;
    m_ctrl[IDC_POSITION_JOG] = enable && m_bLocal;
}

void CSTune::OnInitDialog()
{
    m_bLocal = true;
    m_ctrl[IDC_POSITION_JOG] = true;
    UINT value = 0;
    if (m_env.link->ReadReg16(0x1A01, &value, 10))
        m_nLevel = std::clamp(static_cast<int>(value), 0, kMaxLevel);
    if (m_env.link->ReadReg16(0x1A00, &value, 10)) {
        m_nScenario = value == 7 ? IDC_P2P : value == 5 ? IDC_TRAJECTORY : 0;
        EnableLevelControls(m_nScenario != 0);
    }
    m_thread.Start([this] { return LevelCycle(); });
}

bool CSTune::LevelCycle()
{
    UINT value = 0;
    if (m_env.link->ReadReg16(0x1A01, &value, 1) && m_env.post)
        m_env.post(WM_RESPONSE_LEVEL, value, 0);
    return true;
}

void CSTune::OnPlus()
{
    m_nLevel = std::min(m_nLevel + 1, kMaxLevel);
}

void CSTune::OnMinus()
{
    m_nLevel = std::max(m_nLevel - 1, 0);
}

void CSTune::OnSlider(int position)
{
    m_nLevel = std::clamp(position, 0, kMaxLevel);
}

void CSTune::OnScenarioChange(int radio)
{
    m_nScenario = radio;
    if (m_env.link->WriteReg16(0x1A00, radio == IDC_P2P ? 7 : 5, 10))
        EnableLevelControls(true);
    else
        SayCommandFailed(m_env);
}

void CSTune::OnCommandSource(bool local)
{
    m_bLocal = local;
    m_ctrl[IDC_POSITION_JOG] = local;
}

BOOL CSTune::OnBnClickedSetLevel()
{
    if (!m_env.link->WriteReg16(0x1A00, m_nScenario == IDC_P2P ? 7 : 5, 10)) {
        SayCommandFailed(m_env);
        return FALSE;
    }
    const BOOL ok = m_env.link->WriteReg16(0x1A01, static_cast<UINT>(m_nLevel), 10);
    Say(m_env, ok ? 38217 : 38216);
    return ok;
}

BOOL CSTune::OnBnClickedFinish()
{
    if (!m_env.link->WriteReg16(0x1A00, 0, 10)) {
        SayCommandFailed(m_env);
        return FALSE;
    }
    Say(m_env, 38218);
    m_nScenario = 0;
    EnableLevelControls(false);
    return TRUE;
}

void CSTune::OnResponseLevel(WPARAM value)
{
    m_nRealtimeLevel = static_cast<int>(value);
}

void CSTune::OnDestroy()
{
    m_thread.Stop();
}

} // namespace kovalin
