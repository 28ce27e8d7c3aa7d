#include "motion/tessvane/Homing.h"

#include "params/ParamScaling.h"
#include "platform/UserPrompt.h"

#include <limits>

namespace tessvane {

CZeroHoming::CZeroHoming(kovalin::MotionEnv env) : kovalin::CZeroHoming(std::move(env))
{
    m_bNearestZ = false;
    m_bOffsetType = false;
    m_nResultAttempts = 1;
    m_bReleaseTestMode = false;
    m_bWatchLink = false;
}

BOOL CZeroHoming::ValidateHomingParams()
{
    const kovalin::HomingValues v{m_nAccDec, m_nHighSpeed, m_nLowSpeed, m_nOffset, m_dSearchTime};
    return kovalin::CheckHomingRanges(m_env.owner, v, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(),
                                      SearchTimeRegister(m_dSearchTime));
}

UINT CZeroHoming::SearchTimeRegister(double seconds) const
{
    return static_cast<UINT>(params::ToHundredths(seconds));
}

QString CZeroHoming::StartFailedText() const
{
    return kovalin::CommandFailedText(m_env);
}

} // namespace tessvane
