#pragma once
// The live traces of the scope's drawing control without widgets: four analog and two bit traces
// (DI, DO), the window of samples shown and the sampling period. The drawing control draws them.
#include "scope/tessvane/Channel.h"

#include <algorithm>

namespace tessvane {

struct ScopeTraces
{
    CChannel m_Channels[4];
    CDIDOChannel m_BitChannels[2]; // 0: DI, 1: DO
    int m_nStart = 0;              // first and last sample index of the window shown
    int m_nEnd = 0;
    double m_dSamplePeriod = 0; // ms between samples

    // The largest count of the six traces.
    int GetSampleCount() const
    {
        int n = 0;
        for (const CChannel& c : m_Channels)
            n = std::max(n, c.m_nCount);
        for (const CDIDOChannel& b : m_BitChannels)
            n = std::max(n, b.m_nCount);
        return n;
    }
    // Every trace empty again, the bit traces without their selections.
    void Clear()
    {
        for (CChannel& c : m_Channels)
            c.m_nCount = 0;
        for (CDIDOChannel& b : m_BitChannels)
            b.Clear();
    }
};

} // namespace tessvane
