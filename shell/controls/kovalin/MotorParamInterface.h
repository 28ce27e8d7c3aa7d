#pragma once
// The motor dialogs' side of their parameter lists: an edited raw value for a row.
#include "platform/WinTypes.h"

#include <cstdint>

namespace kovalin {

class IMotorParamInterface
{
public:
    virtual ~IMotorParamInterface() = default;
    // Stores the raw value into row index and marks it modified; an index past the rows is ignored.
    virtual void SetItemValue(int index, std::int64_t value) = 0;
};

} // namespace kovalin
