#include "motion/tessvane/MotionTask.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/tessvane/MotionKit.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Log.h"

#include <algorithm>

namespace tessvane {

CMultiMotionTask::CMultiMotionTask(kovalin::MotionEnv env) : kovalin::CMultiMotionTask(std::move(env))
{
    m_nSpeed = 200;
    m_bLoadRunSettings = false;
    m_bFileButtons = false;
    m_bOfflineRow = false;
}

CMultiMotionTask::~CMultiMotionTask()
{
    StopMonitor(); // the worker calls this class's MonitorCycle
}

std::int64_t CMultiMotionTask::AccLimit(std::int64_t speed) const
{
    return speed < 1 ? 65535 : std::min<std::int64_t>(65535, RampTimeBound(speed));
}

void CMultiMotionTask::ReadMotorData()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    if (m_env.linearMotor) {
        if (kovalin::HasFactoryAccessCode(m_env))
            kovalin::WriteAccessCode(m_env);
        else
            platform::LogWarning(QStringLiteral("task editor: no factory access code configured"));
        double p0030 = 0;
        if (kovalin::ReadParamByCode(m_env.codes, QStringLiteral("P0030"), link, &p0030, 10))
            m_dScale = p0030 / 1000.0;
    } else {
        UINT v = 0;
        if (link->ReadReg32(0x0105, &v, m_env.lowWordFirst, 10))
            m_dScale = static_cast<double>(v);
    }
    ReadGears();
}

bool CMultiMotionTask::MonitorCycle()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    UINT v = 0;
    if (link->ReadReg16(0x175C, &v, 10))
        m_env.post(kovalin::WM_TASK_SEGMENT, 1, static_cast<LPARAM>(v));
    const bool high = kovalin::g_bTaskKeepAliveHigh.load();
    if (!link->WriteReg16(0x302F, high ? 50010 : 858, 10)) {
        m_env.post(kovalin::WM_TASK_SEGMENT, 0, 0);
        return false;
    }
    kovalin::g_bTaskKeepAliveHigh.store(!high);
    return true;
}

QString CMultiMotionTask::DownloadFailedText() const
{
    return QStringLiteral("下载参数失败，请检查通信是否正常。");
}

QString CMultiMotionTask::KeepAliveFailedText() const
{
    return QStringLiteral("下载参数失败，请检查通信是否正常");
}

} // namespace tessvane
