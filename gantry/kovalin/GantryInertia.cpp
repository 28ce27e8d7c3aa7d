#include "gantry/kovalin/GantryInertia.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/ParamScaling.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

// The identification's end reads as the gantry's own text.
UINT StepTextId(UINT id)
{
    return id == 35100 ? 41027 : id;
}

QString V1StepText(UINT id)
{
    return LoadResString(StepTextId(id));
}

QString V1StepAlarm(int code)
{
    return LoadResString(code == 1 ? 6283 : 6277);
}

QString OldStepText(UINT id)
{
    return LoadResString(StepTextId(id), LANG_CHINESE_SIMPLIFIED);
}

QString OldStepAlarm(int code)
{
    return code == 1 ? QStringLiteral("设备故障") : QStringLiteral("通信已断开");
}

QString OldStepNotReady(int state)
{
    switch (state) {
    case 2:
        return QStringLiteral("设备使能冲突！");
    case 3:
        return QStringLiteral("设备故障！");
    case 4:
        return QStringLiteral("设备未准备好！");
    default:
        return QStringLiteral("设备通信已断开！");
    }
}

QString StepCommandFailed()
{
    return LoadResString(6277);
}

const MotionTexts kV1StepTexts{&V1StepText, &V1StepAlarm, nullptr, &StepCommandFailed};
const MotionTexts kOldStepTexts{&OldStepText, &OldStepAlarm, &OldStepNotReady, &StepCommandFailed};

constexpr int kMinSpeed = 100;
constexpr int kMaxSpeed = 1000;

} // namespace

const MotionTexts* GantryStepTexts(const GantryFamily& family)
{
    return family.v1 ? &kV1StepTexts : &kOldStepTexts;
}

CGantryInertia::CGantryInertia(CGantryWizard& wizard, MotionEnv env, std::function<void()> toIdentify)
    : CInertiaIdentify([&] {
          env.texts = GantryStepTexts(wizard.Family());
          return std::move(env);
      }()),
      m_toIdentify(std::move(toIdentify)), m_wizard(wizard)
{
    m_nMaxSpeed = 400;
    m_nSpeedLimit = kMaxSpeed;
}

BOOL CGantryInertia::ValidateParams()
{
    if (m_nMaxSpeed < kMinSpeed || m_nMaxSpeed > kMaxSpeed) {
        platform::MessageBox(m_env.owner, FormatText(MotionText(m_env, 6285), {QString::number(kMinSpeed),
                                                                               QString::number(kMaxSpeed)}));
        return FALSE;
    }
    if (m_nAccTime < 20 || m_nAccTime > 800) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 61446));
        return FALSE;
    }
    return TRUE;
}

BOOL CGantryInertia::Enable()
{
    if (!ValidateParams())
        return FALSE;
    if (const int state = ReadServoState(m_env.link, 10); state != 1) {
        platform::MessageBox(m_env.owner, NotReadyText(m_env, state));
        return FALSE;
    }
    const CGantryAxes& axes = m_wizard.Axes();
    if (axes.CheckAxisPoleIdentify(true)) {
        if (m_toIdentify)
            m_toIdentify();
        return FALSE;
    }
    if (!m_wizard.Family().v1 && !axes.CheckFollowEnableOff())
        return FALSE;
    if (!WriteParams())
        return FALSE;
    return StartEnabled();
}

UINT CGantryInertia::RatioRaw(double ratio, bool halve)
{
    // Whole hundredths first, so 0.29 stays 29 and 0.58 halves to 29.
    const std::int64_t hundredths = params::ToHundredths(ratio);
    const std::int64_t raw = halve ? hundredths / 2 : hundredths;
    return static_cast<UINT>(std::clamp<std::int64_t>(raw, 0, 0xFFFF));
}

BOOL CGantryInertia::Download()
{
    const CGantryAxes& axes = m_wizard.Axes();
    const double ratio = InertiaRatio();
    if (!m_wizard.Family().v1) {
        const UINT raw = RatioRaw(ratio, true);
        const BOOL ok = m_env.link->WriteReg16(0x060A, raw, 10) && axes.SlaveWriteReg(0x060A, raw, 10);
        platform::MessageBox(m_env.owner, MotionText(m_env, ok ? 6279 : 6280));
        return ok;
    }
    UINT sync = 0;
    if (!m_env.link->ReadReg16(m_wizard.Family().switchRegister, &sync, 10)) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 6277));
        return FALSE;
    }
    QString error;
    const BOOL ok = axes.WriteReg16ToBoth(0x060A, RatioRaw(ratio, (sync & 0xFFFF) == 1), &error);
    platform::MessageBox(m_env.owner, MotionText(m_env, ok ? 6279 : 6280));
    return ok;
}

} // namespace kovalin
