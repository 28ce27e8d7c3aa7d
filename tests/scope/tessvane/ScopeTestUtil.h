#pragma once
// A channel-table entry for the scope tests.
#include "scope/tessvane/SampleDecoding.h"

namespace tvscopetest {

inline tessvane::CChannelInfo Entry(const char* name, int address, int sign = 0, double scale = 1)
{
    tessvane::CChannelInfo c;
    c.strName = QString::fromUtf8(name);
    c.nAddress = address;
    c.nSign = sign;
    c.dScale = scale;
    return c;
}

} // namespace tvscopetest
