#include "motion/kovalin/PositionRun.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/SingleWaveChart.h"

#include <cmath>
#include <limits>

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
    // A whole number of counts typed in user units stays whole (0.0003 rev at 10000 counts/rev is
    // 2.9999... as a double product); a fraction of a count is still cut off.
    const double t = std::trunc(enc + enc * 1e-12);
    // A value beyond 64 bits (or none) becomes the largest distance, which every range check refuses.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(t) || t >= kLimit || t <= -kLimit)
        return QString::number(std::isnan(t) || t > 0 ? std::numeric_limits<long long>::max()
                                                      : std::numeric_limits<long long>::min());
    // Whole: printing only the low 32 bits would wrap a huge distance into the allowed range.
    return QString::number(static_cast<long long>(t));
}

std::int64_t CPositionRun::GetRunDistance() const
{
    const QString text =
        m_bUserUnits ? UserToEncoderText(m_strUserDistance.trimmed().toDouble()) : m_strEncDistance.trimmed();
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    // Sign-extended 32 bits for every value that fits; a larger one is kept whole, so that the range
    // check refuses it rather than a wrapped value.
    return ok ? v : 0;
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
