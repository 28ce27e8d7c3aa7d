#pragma once
// The value-text checks, the rounding to hundredths and the PNG loading that Tessvane's pages
// call by these names; each is the one both editions share.
#include "params/ParamScaling.h"
#include "platform/NumericText.h"
#include "shell/controls/PictureCtrl.h"

#include <QString>

namespace tessvane {

inline BOOL IsDecimalText(const QString& text, BOOL bAllowFraction)
{
    return IsDecimalString(text, bAllowFraction);
}

inline BOOL IsHexText(const QString& text)
{
    return IsHexString(text);
}

inline std::int64_t ToRawHundredths(double x)
{
    return params::ToHundredths(x);
}

using ::LoadPngResource;

} // namespace tessvane
