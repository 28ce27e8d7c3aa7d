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
    auto refuse = [this](const char* text) {
        platform::MessageBox(m_env.owner, QString::fromUtf8(text));
        return FALSE;
    };
    if (m_nAccDec < 0 || m_nAccDec > 65535)
        return refuse("回零加减速度超范围[0, 65535]。");
    if (m_nHighSpeed < 0 || m_nHighSpeed > 3000)
        return refuse("回零高速度超范围[0, 3000]。");
    if (m_nLowSpeed < 0 || m_nLowSpeed > 1000)
        return refuse("回零低速度超范围[0, 1000]。");
    if (m_nOffset < std::numeric_limits<std::int32_t>::min() ||
        m_nOffset > std::numeric_limits<std::int32_t>::max())
        return refuse("原点偏置超范围[-2147483648, 2147483647]。");
    if (!(m_dSearchTime >= 0.0 && m_dSearchTime <= 655.35) || SearchTimeRegister(m_dSearchTime) > 65535)
        return refuse("原点超时时间超范围[0.00, 655.35]。");
    return TRUE;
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
