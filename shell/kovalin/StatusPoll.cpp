#include "shell/kovalin/StatusPoll.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"

namespace kovalin {

void ReadDriveStatus(CSysParam& settings, StatusValues& values, const std::atomic<bool>& reconnectAllowed)
{
    // The thread's cancel scope (the poll's quit flag) ends the cycle between its reads; a read
    // cut short that way says nothing about the drive.
    auto stopped = [] { return platform::CCancelScope::IsCancelled(); };
    CModbusRTUOper& link = settings.m_ModbusOper;
    {
        // Test and reconnect in one step under the bus lock that disconnect takes: a disconnect
        // comes before (no reconnect) or after (it closes what this opened).
        platform::CSingleLock bus(link.m_Lock);
        if (!IsLinkOpen(&link)) {
            settings.m_bConnected = FALSE;
            if (reconnectAllowed && settings.m_bEnableReconnect && !stopped())
                settings.Connect();
        }
    }

    UINT identity = 0;
    if (stopped())
        return;
    if (!link.ReadReg16(0x0100, &identity, 3)) {
        if (stopped())
            return;
        settings.m_bConnected = FALSE;
        if (IsLinkOpen(&link))
            CloseLink(&link);
        return;
    }
    values.identity = identity;
    settings.m_bConnected = TRUE;

    const BOOL lowWordFirst = settings.m_bLowWordFirst;
    UINT value = 0;
    if (stopped())
        return;
    if (link.ReadReg32(0x303F, &value, lowWordFirst, 1))
        values.fault = value;
    if (stopped())
        return;
    if (int state = settings.GetServoState(10); state != 0)
        values.state = state;
    settings.m_nServoState = values.state;
    if (stopped())
        return;
    UINT estop = 2; // a failed read counts as active
    link.ReadReg16(0x2002, &estop, 10);
    if (stopped())
        return;
    values.estop = estop != 0;
    if (link.ReadReg16(0x0902, &value, 1))
        values.torque = static_cast<short>(value);
    if (stopped())
        return;
    if (link.ReadReg16(0x0904, &value, 1))
        values.speed = static_cast<short>(value);
    if (stopped())
        return;
    if (link.ReadReg32(0x0922, &value, lowWordFirst, 1))
        values.position = static_cast<LONG>(value);
    if (stopped())
        return;
    QString firmware;
    if (ReadParamTextByCode(&settings, QStringLiteral("P0200"), &link, &firmware, 3))
        values.firmware = firmware;
    if (stopped())
        return;
    if (link.ReadReg16(0x0500, &value, 3)) {
        // The factory-permission flag of the settings, and the drive's access flag the parameter
        // view reads: both say whether the drive reports factory access unlocked.
        settings.m_bFactoryPermission = value == 1;
        settings.m_bDriveFactoryAccess = value == 1;
    }
}

} // namespace kovalin
