#pragma once
// What the drive link needs to know of the settings above it. The settings object implements it
// and hands itself to the link; the link never includes the settings. Every call may come from
// any thread that talks to the drive, while the user-interface thread changes the settings.
#include "platform/WinTypes.h"

namespace kovalin {

class CModbusRTU2;

class CLinkSettings
{
public:
    virtual ~CLinkSettings() = default;
    // The Modbus address every request goes to.
    virtual BYTE LinkSlaveAddress() const = 0;
    // The master the requests run on (null when none was created).
    virtual CModbusRTU2* LinkMaster() const = 0;
    virtual BOOL LinkLinearMotor() const = 0;
};

} // namespace kovalin
