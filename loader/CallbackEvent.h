#pragma once
// How the YModem sender reports to the download dialog.
#include "platform/WinTypes.h"

namespace fenwright {

class ICallbackEvent
{
public:
    static constexpr int kProgress = 2; // second value: percent
    static constexpr int kLog = 5;      // first value 1 step / 2 error, second value the code

    virtual ~ICallbackEvent() = default;
    virtual void Notify(int type, int first, int second) = 0;
    virtual BOOL IsQuit() = 0;
};

} // namespace fenwright
