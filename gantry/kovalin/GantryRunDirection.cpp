/*
 * Sets the running direction of each axis and test-runs one axis at a time. OnEnable checks the
 * chosen axis, fixes it as the tested one and starts the worker; OnJog writes the speed and picks
 * a command, and TestCycle keeps sending the matching word to 0x2000. The button, OnDestroy and
 * OnTestEnd end a test through StopTest, which sends the stop word once the worker is stopped.
 */
#include "gantry/kovalin/GantryRunDirection.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

// 0x01 is the resting word of a test, and the jogs add 0x10 or 0x20 to it. 0 means nothing to
// send, and TestCycle skips it.
UINT CommandWord(int command)
{
    switch (command) {
    case CGantryRunDirection::CmdStop:
        return 0x41;
    case CGantryRunDirection::CmdStand:
        return 0x01;
    case CGantryRunDirection::CmdForward:
        return 0x11;
    case CGantryRunDirection::CmdReverse:
        return 0x21;
    default:
        return 0;
    }
}

// Positions double as register values: entry 1 is written as 1, so the order of the texts matters.
void FillPositions(ZeroCombo& combo, const QStringList& texts)
{
    combo.Clear();
    for (int i = 0; i < texts.size(); ++i)
        combo.Add(texts[i], i);
    combo.sel = 0;
}

} // namespace

CGantryRunDirection::CGantryRunDirection(CGantryWizard& wizard, MotionPost post,
                                         std::function<void()> toIdentify)
    : m_wizard(wizard), m_post(std::move(post)), m_toIdentify(std::move(toIdentify)),
      m_monitor(wizard.Axes().MasterEnv().sleep)
{
}

// The worker calls into this object, so it has to end before the members go. The stop word is not
// sent here but by OnDestroy.
CGantryRunDirection::~CGantryRunDirection()
{
    m_monitor.Stop();
}

void CGantryRunDirection::OnInitDialog()
{
    const QStringList directions = {QStringLiteral("0:正向"), QStringLiteral("1:反向")};
    FillPositions(m_dirMaster, directions);
    FillPositions(m_dirSlave, directions);
    if (m_wizard.Family().v1) {
        const QStringList encoder = {QStringLiteral("0-使用默认方向"), QStringLiteral("1-使用反向方向")};
        FillPositions(m_encMaster, encoder);
        FillPositions(m_encSlave, encoder);
    }
    m_bMasterAxis = true;
}

void CGantryRunDirection::Say(const QString& text) const
{
    platform::MessageBox(m_wizard.Axes().MasterEnv().owner, text, QString(), MB_OK);
}

void CGantryRunDirection::OnWrite(bool master)
{
    const CGantryAxes& axes = m_wizard.Axes();
    const ZeroCombo& dir = master ? m_dirMaster : m_dirSlave;
    const ZeroCombo& enc = master ? m_encMaster : m_encSlave;
    bool ok = true;
    // The write stands left of && so that the second register is still tried after the first
    // failed, with one message for both. A position of -1, which OnRead sets for an unknown value,
    // is not written.
    if (dir.sel >= 0)
        ok = axes.AxisWriteReg16(0x0401, static_cast<UINT>(dir.sel), master) && ok;
    if (m_wizard.Family().v1 && enc.sel >= 0)
        ok = axes.AxisWriteReg16(0x2202, static_cast<UINT>(enc.sel), master) && ok;
    // One axis turning the other way drives the beam against itself: a failure is said.
    if (!ok)
        Say(m_wizard.Family().Text(6277));
}

void CGantryRunDirection::OnRead(bool master)
{
    const CGantryAxes& axes = m_wizard.Axes();
    bool ok = true;
    const auto read = [&](UINT reg, ZeroCombo& combo) {
        UINT value = 0;
        if (!axes.AxisReadReg16(reg, &value, master)) {
            ok = false;
            return;
        }
        value &= 0xFFFF;
        // With two texts, 0 and 1 select an entry and 5 gives -1. A failed read returns earlier
        // and leaves the combo as it was.
        combo.sel = static_cast<int>(value) < combo.texts.size() ? static_cast<int>(value) : -1;
    };
    read(0x0401, master ? m_dirMaster : m_dirSlave);
    if (m_wizard.Family().v1)
        read(0x2202, master ? m_encMaster : m_encSlave);
    if (!ok)
        Say(m_wizard.Family().Text(6277));
}

QString CGantryRunDirection::ReadyText(int state) const
{
    const bool v1 = m_wizard.Family().v1;
    switch (state) {
    case 2:
        return v1 ? LoadResString(6282) : QStringLiteral("设备使能冲突！");
    case 3:
        return v1 ? LoadResString(6283) : QStringLiteral("设备故障！");
    case 4:
        return v1 ? LoadResString(6281) : QStringLiteral("设备未准备好！");
    default:
        return v1 ? LoadResString(6277) : QStringLiteral("设备通信已断开！");
    }
}

QString CGantryRunDirection::EnableCaption() const
{
    const bool enabled = m_bEnabled.load();
    if (m_wizard.Family().v1)
        return LoadResString(enabled ? 6278 : 6284);
    return enabled ? QStringLiteral("使能OFF") : QStringLiteral("使能ON");
}

BOOL CGantryRunDirection::OnEnable()
{
    if (m_bEnabled.load()) {
        // The command changes first, so a pass still running sends the stop word and no motion.
        m_nCommand = CmdStop;
        StopTest();
        return TRUE;
    }
    const CGantryAxes& axes = m_wizard.Axes();
    const bool master = m_bMasterAxis;
    // Any integer was written as the jog speed: keep the motion within the labelled range.
    if (m_nSpeed < kMinSpeed || m_nSpeed > kMaxSpeed) {
        Say(m_wizard.Family().v1
                ? FormatText(LoadResString(6285), {QString::number(kMinSpeed), QString::number(kMaxSpeed)})
                : QStringLiteral("最大速度超限[%1, %2]").arg(kMinSpeed).arg(kMaxSpeed));
        return FALSE;
    }
    const int state = axes.GetAxisServoState(master);
    if (state != 1) {
        Say(ReadyText(state));
        return FALSE;
    }
    if (axes.CheckAxisPoleIdentify(master)) {
        if (m_toIdentify)
            m_toIdentify();
        return FALSE;
    }
    if (master && !axes.CheckFollowEnableOff())
        return FALSE;
    axes.AxisWriteReg16(0x2000, 0x80, master);
    if (!axes.AxisWriteReg16(0x1406, static_cast<UINT>(m_nSpeed), master)) {
        Say(m_wizard.Family().Text(6277));
        return FALSE;
    }
    // Fixed for the whole test: the worker and OnJog use this copy, so choosing the other axis
    // meanwhile does not redirect them. It and the command must be set before the worker starts to
    // read them.
    m_bTestAxisMaster = master;
    m_nCommand = CmdStand;
    m_bEnabled = true;
    m_monitor.Start([this] { return TestCycle(); });
    return TRUE;
}

bool CGantryRunDirection::TestCycle()
{
    const MotionEnv& env = m_wizard.Axes().MasterEnv();
    // Whichever axis is tested, the master's fault and emergency stop end the test.
    if (const int alarm = CheckMotionAlarm(env)) {
        if (m_post)
            m_post(WM_GANTRY_TEST_END, static_cast<WPARAM>(alarm), 0);
        // m_bEnabled stays true until OnTestEnd handles the message, so no new test starts in
        // between.
        return false;
    }
    if (const UINT word = CommandWord(m_nCommand.load()))
        m_wizard.Axes().AxisWriteReg16(0x2000, word, m_bTestAxisMaster);
    return true;
}

// The speed is written before the command changes: a press restores what the last release set to
// 0, and a release zeroes it before the worker falls back to 0x01.
void CGantryRunDirection::OnJog(bool forward, bool pressed)
{
    if (!m_bEnabled.load())
        return;
    const CGantryAxes& axes = m_wizard.Axes();
    if (pressed) {
        axes.AxisWriteReg16(0x1406, static_cast<UINT>(m_nSpeed), m_bTestAxisMaster);
        m_nCommand = forward ? CmdForward : CmdReverse;
    } else {
        axes.AxisWriteReg16(0x1406, 0, m_bTestAxisMaster);
        m_nCommand = CmdStand;
    }
}

void CGantryRunDirection::OnTestEnd(WPARAM reason)
{
    const bool v1 = m_wizard.Family().v1;
    switch (reason) {
    case 1:
        Say(v1 ? LoadResString(6283) : QStringLiteral("设备故障"));
        break;
    case 2:
        Say(v1 ? LoadResString(32788) : QStringLiteral("设备急停"));
        break;
    default:
        Say(v1 ? LoadResString(6277) : QStringLiteral("通信已断开"));
        break;
    }
    // Needed although the worker has ended by itself, as this clears m_bEnabled and sends the stop
    // word.
    StopTest();
}

void CGantryRunDirection::StopTest()
{
    m_bEnabled = false;
    // Stopped before the write, or a late pass could send a motion word after 0x41.
    m_monitor.Stop();
    m_wizard.Axes().AxisWriteReg16(0x2000, 0x41, m_bTestAxisMaster);
}

void CGantryRunDirection::OnDestroy()
{
    // Also without a test: the axis chosen last gets the stop word.
    if (!m_bEnabled.load())
        m_bTestAxisMaster = m_bMasterAxis;
    // During a test the tested axis is kept, so the stop word reaches the axis that may be moving.
    StopTest();
}

} // namespace kovalin
