#include "motion/kovalin/PositionRun.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/SingleWaveChart.h"

#include <cmath>

namespace kovalin {

QString CPositionRun::EncoderToUserText(double encoder) const
{
    const double user = m_bLinearMotor ? encoder * m_dScale * m_nFactor1 * m_nFactor2 : encoder / m_dScale;
    return QString::asprintf("%.4f", user);
}

QString CPositionRun::UserToEncoderText(double user) const
{
    const double enc =
        m_bLinearMotor ? user / (static_cast<double>(m_nFactor1) * m_nFactor2 * m_dScale) : user * m_dScale;
    const double t = std::trunc(enc);
    if (!std::isfinite(t))
        return QStringLiteral("0");
    return QString::number(static_cast<long long>(t));
}

std::int64_t CPositionRun::GetRunDistance() const
{
    if (m_bUserUnits)
        return UserToEncoderText(m_strUserDistance.trimmed().toDouble()).toLongLong();
    bool ok = false;
    const long long v = m_strEncDistance.trimmed().toLongLong(&ok);
    return ok ? static_cast<std::int32_t>(v) : 0;
}

BOOL CPositionRun::DownloadRunParams(CInterfaceModbusRtu* link, BOOL lowWordFirst) const
{
    const auto distance = static_cast<UINT>(GetRunDistance() & 0xFFFFFFFF);
    if (!link->WriteReg32(0x3014, distance, lowWordFirst, 10))
        return FALSE;
    if (!link->WriteReg16(0x301E, static_cast<UINT>(m_nRunSpeed), 10))
        return FALSE;
    const auto ramp = m_nRunSpeed != 0 ? static_cast<UINT>(std::trunc(m_nRunAcc * 1000.0 / m_nRunSpeed)) : 0u;
    if (!link->WriteReg16(0x301F, ramp, 10))
        return FALSE;
    return link->WriteReg16(0x3018, m_nMode != 0 ? static_cast<UINT>(m_nWait) : 0u, 10);
}

BOOL CPositionRun::DrawRunProfile(CSingleWaveChart* chart) const
{
    const double d = std::fabs(static_cast<double>(GetRunDistance()));
    const double user = m_bLinearMotor ? d * m_nFactor2 * m_nFactor1 * m_dScale : d / m_dScale;
    if (m_nRunSpeed == 0 || !chart)
        return FALSE;
    return chart->SetMoveProfile(static_cast<UINT>(m_nRunAcc), static_cast<UINT>(m_nRunAcc),
                                 static_cast<int>(m_nRunSpeed), static_cast<int>(m_nWait), user);
}

int CPositionRun::OnJogCommand(CInterfaceModbusRtu* link, int id, WORD notification) const
{
    if (id != kForwardButton && id != kReverseButton)
        return -1;
    if (notification == 0x0201 && id == kForwardButton) {
        link->WriteReg16(0x301D, 0, 10);
        link->WriteReg16(0x300B, 1, 10);
        link->WriteReg16(0x300C, 0, 10);
        return 1;
    }
    if (notification == 0x0201) {
        link->WriteReg16(0x300C, 0, 10);
        link->WriteReg16(0x301D, 0, 10);
        link->WriteReg16(0x300B, 2, 10);
        return 2;
    }
    link->WriteReg16(0x300B, 0, 10);
    return 0;
}

} // namespace kovalin
