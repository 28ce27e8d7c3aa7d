#pragma once
// The channel block a sampling run works on: the four channels chosen on the setting page, the
// sampling type and the window that receives the run's messages.
#include "platform/WindowMessage.h"
#include "scope/kovalin/TriggerSetting.h"

#include <vector>

namespace kovalin {

constexpr int kSampleTypeTrigger = 10;
constexpr int kSampleTypeContinuous = 11;

struct SampleParamBlock
{
    CChannelInfo channels[4]; // CH1..CH4; nAddress 0 is an empty slot
    int nType = kSampleTypeTrigger;
    platform::HWND hWnd = 0;
};

// The unpacked samples of one record: CH1..CH4 in channel units, the DI and DO words raw.
struct ScopeSamples
{
    std::vector<double> ch[4];
    std::vector<unsigned int> di;
    std::vector<unsigned int> dout;

    void Clear()
    {
        for (auto& v : ch)
            v.clear();
        di.clear();
        dout.clear();
    }
};

} // namespace kovalin
