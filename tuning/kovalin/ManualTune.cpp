/*
 * Drives a test signal on one control loop through the drive's registers and puts the drive's mode
 * back afterwards. OnInitDialog saves 0x0400 and 0x0507; Run checks the servo, downloads
 * frequency, offset and amplitude, then switches the mode and starts the test. StopCommand ends
 * the test and restores the saved values, and is reached from the timer on a servo fault and from
 * OnDestroy.
 */
#include "tuning/kovalin/ManualTune.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

namespace {
void Say(const MotionEnv& env, UINT id)
{
    platform::MessageBox(env.owner, MotionText(env, id));
}

// Text that is no finite number counts as 0, so Scaled never converts a NaN or infinity to an
// integer.
double Number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}
} // namespace

CManualTune::CManualTune(MotionEnv env) : m_env(std::move(env))
{
    // Without a status source the state reads 0, which is not the ready state 1, so Run refuses to
    // start.
    m_servoState = m_env.servoState ? m_env.servoState : [] { return 0; };
}

CManualTune::~CManualTune()
{
    OnDestroy();
}

bool CManualTune::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

QString CManualTune::UnitText() const
{
    switch (m_nModeChoice) {
    case 0:
        return LoadResString(38206);
    case 1:
        return m_env.linearMotor ? QStringLiteral("mm/s") : QStringLiteral("rpm");
    case 2:
        return QStringLiteral("%");
    default:
        return QString();
    }
}

void CManualTune::OnInitDialog()
{
    ReadModeRegisters();
    m_bRunning = false;
    OnModeChange(0);
    OnTypeChange(0);
}

BOOL CManualTune::ReadModeRegisters()
{
    if (m_env.connected && !m_env.connected()) {
        platform::MessageBox(m_env.owner, OfflineText());
        return FALSE;
    }
    if (!HasFactoryAccessCode(m_env)) {
        WriteFactoryAccess(m_env); // the refusal
        return FALSE;
    }
    // The access code is written before the two mode registers are read; if that fails, neither is
    // read.
    if (!WriteFactoryAccess(m_env)) {
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return FALSE;
    }
    UINT value = 0;
    if (m_env.link->ReadReg16(0x0400, &value, 10))
        m_saved0400 = value;
    if (m_env.link->ReadReg16(0x0507, &value, 10))
        m_saved0507 = value;
    // A failed read leaves its optional as it was. Both must hold a value, or Run refuses while
    // m_bRunNeedsSavedModes is set.
    return m_saved0400 && m_saved0507;
}

void CManualTune::SelectLoopPage(int page)
{
    // Page 2 becomes choice 0 and page 4 choice 2; other pages keep the current choice.
    if (page >= 2 && page <= 4)
        m_nModeChoice = page - 2;
    OnModeChange(m_nModeChoice);
}

void CManualTune::OnModeChange(int choice)
{
    if (choice < 0 || choice > 2)
        return;
    m_nModeChoice = choice;
}

void CManualTune::OnTypeChange(int choice)
{
    m_nTypeChoice = choice == 1 ? 1 : 0;
    if (m_nTypeChoice == 1) {
        m_nFrequency = 0;
        m_strFrequency = QStringLiteral("0");
        m_strOffset = QStringLiteral("0");
    }
    UpdateRunButton();
}

void CManualTune::UpdateRunButton()
{
    m_ctrl[IDC_MODE] = !m_bRunning;
    if (!m_bRunning) {
        // Frequency and offset belong to the sine; a step has them fixed at 0. During a run they
        // keep the state they had.
        m_ctrl[IDC_FREQUENCY] = m_nTypeChoice == 0;
        m_ctrl[IDC_OFFSET] = m_nTypeChoice == 0;
    }
}

UINT CManualTune::Scaled(const QString& text) const
{
    const double v = Number(text);
    // Mode 3, torque, is sent in tenths: "12.5" gives 125, and "-5" gives -50, sent as 65486.
    // Other modes drop the fraction.
    const double sent = m_nMode == 3 ? std::trunc(v * 10.0) : std::trunc(v);
    // a 16-bit register: negative values as two's complement
    return static_cast<UINT>(static_cast<std::int64_t>(sent)) & 0xFFFF;
}

BOOL CManualTune::WriteCommand()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (m_nTypeChoice == 1) {
        if (!link->WriteReg16(0x0533, 0, 10) || !link->WriteReg16(0x0535, 0, 10))
            return FALSE;
    } else {
        m_nFrequency = static_cast<int>(std::trunc(Number(m_strFrequency)));
        if (!link->WriteReg16(0x0533, static_cast<UINT>(m_nFrequency) & 0xFFFF, 10) ||
            !link->WriteReg16(0x0535, Scaled(m_strOffset), 10))
            return FALSE;
    }
    return link->WriteReg16(0x0534, Scaled(m_strAmplitude), 10);
}

void CManualTune::OnBnClickedRun()
{
    if (m_bRunning) {
        m_bRunning = false;
        m_env.link->WriteReg16(0x0532, 0, 10);
        UpdateRunButton();
        return;
    }
    // Without the drive's own mode values nothing could be put back after the test.
    if (m_bRunNeedsSavedModes && (!m_saved0400 || !m_saved0507)) {
        Say(m_env, 6277);
        return;
    }
    if (const int state = m_servoState ? m_servoState() : 0; state != 1) {
        platform::MessageBox(m_env.owner, NotReadyText(m_env, state));
        return;
    }
    if (m_env.link->CheckPoleIdentify() != 0)
        return;
    if (m_nModeChoice < 0)
        return;
    // Set before WriteCommand, because Scaled picks its factor from m_nMode. Choice 2 becomes
    // command 3.
    m_nMode = m_nModeChoice + 1;
    if (!WriteCommand()) {
        platform::MessageBox(m_env.owner, DownloadFailedText());
        return;
    }
    m_bRunning = StartTestCommand() != FALSE;
    UpdateRunButton();
}

BOOL CManualTune::StartTestCommand()
{
    // 0x0400 has its own coding, so the table is needed: choice 1, speed, writes 0 here but
    // command 2 below. The test command goes last, once the mode is set.
    m_env.link->WriteReg16(0x0400, kModeRegisterValue[m_nModeChoice], 10);
    m_env.link->WriteReg16(0x0507, 1, 10);
    m_env.link->WriteReg16(0x0532, static_cast<UINT>(m_nMode), 10);
    return TRUE;
}

QString CManualTune::OfflineText() const
{
    return MotionText(m_env, 6277);
}

QString CManualTune::DownloadFailedText() const
{
    return MotionText(m_env, 6277);
}

void CManualTune::OnApply()
{
    WriteCommand();
}

void CManualTune::OnTimer()
{
    if (m_bRunning && m_servoState && m_servoState() == 3) {
        StopCommand();
        Say(m_env, 6283);
    }
}

void CManualTune::StopCommand()
{
    // The test is ended before the mode registers change back, so it does not go on under the
    // restored mode.
    m_env.link->WriteReg16(0x0532, 0, 10);
    if (m_saved0400)
        m_env.link->WriteReg16(0x0400, *m_saved0400, 10);
    if (m_saved0507)
        m_env.link->WriteReg16(0x0507, *m_saved0507, 10);
    m_bRunning = false;
    UpdateRunButton();
}

void CManualTune::OnDestroy()
{
    // The destructor calls this again after an explicit call; the flag keeps the registers from
    // being written twice.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    StopCommand();
}

} // namespace kovalin
