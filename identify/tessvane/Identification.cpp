#include "identify/tessvane/Identification.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/ParamScaling.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"

namespace tessvane {

namespace {
const QString kP1E22 = QStringLiteral("P1E22");
} // namespace

// ---- inertia ----

CInertiaIdentify::CInertiaIdentify(kovalin::MotionEnv env) : kovalin::CInertiaIdentify(std::move(env))
{
    m_nMode = 0;
}

void CInertiaIdentify::Open()
{
    m_nSpeedLimit = 1000;
    m_nMaxSpeed = m_env.linearMotor ? 400 : 500;
}

BOOL CInertiaIdentify::ValidateParams()
{
    if (m_nMaxSpeed < 100 || m_nMaxSpeed > 1000) {
        platform::MessageBox(m_env.owner, QStringLiteral("最大速度超限[100, 1000]"));
        return FALSE;
    }
    if (m_nAccTime < 20 || m_nAccTime > 800) {
        platform::MessageBox(m_env.owner, QStringLiteral("加速时间超限[20, 800]"));
        return FALSE;
    }
    return TRUE;
}

double CInertiaIdentify::DownloadValue(double ratio) const
{
    return static_cast<double>(params::ToHundredths(ratio));
}

// ---- current loop ----

BOOL CCurrentLoopTune::CheckBeforeTuning()
{
    UINT done = 1;
    if (m_env.link->ReadReg16(0x3044, &done, 10) && done == 0) {
        platform::MessageBox(m_env.owner, kovalin::MotionText(m_env, 35002));
        return FALSE;
    }
    return TRUE;
}

BOOL CCurrentLoopTune::WriteLevelRegister(UINT value)
{
    return kovalin::WriteParamByCode(m_env.codes, kP1E22, m_env.link, value);
}

BOOL CCurrentLoopTune::ReadLevelRegister(UINT* value)
{
    double v = 0;
    if (!kovalin::ReadParamByCode(m_env.codes, kP1E22, m_env.link, &v, 10))
        return FALSE;
    *value = static_cast<UINT>(v);
    return TRUE;
}

// ---- rotary direct drives ----

CDDRIdentify::CDDRIdentify(kovalin::MotionEnv env) : m_env(std::move(env)), m_worker(m_env.sleep) {}

CDDRIdentify::~CDDRIdentify()
{
    m_worker.Stop();
}

void CDDRIdentify::Say(const QString& text) const
{
    platform::MessageBox(m_env.owner, text);
}

void CDDRIdentify::Open()
{
    UINT offset = 0, angle = 0;
    if (m_env.link->ReadReg32(0x0107, &offset, m_env.lowWordFirst, 10))
        m_dOffset = static_cast<double>(offset);
    if (m_env.link->ReadReg16(0x0109, &angle, 10))
        m_dAngle = angle / 10.0;
}

BOOL CDDRIdentify::Start()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    if (!kovalin::WriteAccessCode(m_env)) {
        Say(QStringLiteral("解密失败"));
        return FALSE;
    }
    if (m_env.connected && !m_env.connected()) {
        Say(QStringLiteral("设备离线"));
        return FALSE;
    }
    UINT running = 0;
    if (!link->ReadReg16(0x200B, &running, 10)) {
        Say(QStringLiteral("获取驱动器状态失败！"));
        return FALSE;
    }
    if (running != 0) {
        Say(QStringLiteral("请确认设备是否正在运行或者故障！"));
        return FALSE;
    }
    UINT estop = 0;
    if (link->ReadReg16(0x2002, &estop, 10) && estop == 1) {
        if (platform::MessageBox(m_env.owner, kovalin::MotionText(m_env, 6276), QString(),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        link->WriteReg16(0x2002, 0, 10);
    }
    m_worker.Stop();
    if (!link->WriteReg16(0x200B, 1, 10)) {
        Say(QStringLiteral("写入磁极辨识参数失败"));
        return FALSE;
    }
    m_worker.Start([this] { return WorkerCycle(); });
    m_bStartEnabled = false;
    m_bAnimating = true;
    return TRUE;
}

int CDDRIdentify::WorkerCycle()
{
    const auto end = [this](int code) { return kovalin::PostIdentifyEnd(m_worker, m_env, code); };
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    UINT running = 1;
    if (!link->ReadReg16(0x200B, &running, 10))
        return end(3);
    UINT estop = 0;
    if (link->ReadReg16(0x2002, &estop, 10) && estop == 1)
        return end(2);
    UINT fault = 0;
    if (link->ReadReg16(0x2108, &fault, 10) && fault != 0 && fault != kNoFault)
        return end(1);
    UINT offset = 0, angle = 0;
    const bool offsetRead = link->ReadReg32(0x0107, &offset, m_env.lowWordFirst, 10) != FALSE;
    if (!link->ReadReg16(0x0109, &angle, 10))
        angle = 0;
    if (offsetRead && !m_worker.Quitting() && m_env.post)
        m_env.post(WM_POLE_POSITION, offset, static_cast<LPARAM>(angle));
    if (running == 0)
        return end(0);
    return kovalin::kIdentifyCycleMs;
}

void CDDRIdentify::OnPosition(WPARAM rawOffset, LPARAM rawAngle)
{
    m_dOffset = static_cast<double>(static_cast<uint32_t>(rawOffset));
    m_dAngle = static_cast<double>(rawAngle) / 10.0;
}

void CDDRIdentify::Stop()
{
    m_env.link->WriteReg16(0x2002, 1, 10);
    m_bStartEnabled = true;
}

void CDDRIdentify::OnResult(int code)
{
    m_worker.Stop();
    switch (code) {
    case 0:
        if (m_env.saveMotorParams)
            m_env.saveMotorParams();
        break;
    case 1:
        Say(QStringLiteral("设备故障，磁极辨识失败"));
        break;
    case 2:
        Say(QStringLiteral("设备急停，磁极辨识中止"));
        break;
    default:
        Say(QStringLiteral("磁极辨识失败:通信故障或者编码器故障"));
        break;
    }
    m_bStartEnabled = true;
    m_bAnimating = false;
}

void CDDRIdentify::Destroy()
{
    m_worker.Stop();
}

} // namespace tessvane
