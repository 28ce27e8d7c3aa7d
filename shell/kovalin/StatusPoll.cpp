#include "shell/kovalin/StatusPoll.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"

namespace kovalin {

void ReadDriveStatus(CSysParam& settings, StatusValues& values, const std::atomic<bool>& reconnectAllowed)
{
    CModbusRTUOper& link = settings.m_ModbusOper;
    if (!IsLinkOpen(&link)) {
        settings.m_bConnected = FALSE;
        if (reconnectAllowed && settings.m_bEnableReconnect)
            settings.Connect();
    }

    UINT identity = 0;
    if (!link.ReadReg16(0x0100, &identity, 3)) {
        settings.m_bConnected = FALSE;
        if (IsLinkOpen(&link))
            CloseLink(&link);
        return;
    }
    values.identity = identity;
    settings.m_bConnected = TRUE;

    const BOOL lowWordFirst = settings.m_bLowWordFirst;
    UINT value = 0;
    if (link.ReadReg32(0x303F, &value, lowWordFirst, 1))
        values.fault = value;
    if (int state = settings.GetServoState(10); state != 0)
        values.state = state;
    settings.m_nServoState = values.state;
    UINT estop = 2; // a failed read counts as active
    link.ReadReg16(0x2002, &estop, 10);
    values.estop = estop != 0;
    if (link.ReadReg16(0x0902, &value, 1))
        values.torque = static_cast<short>(value);
    if (link.ReadReg16(0x0904, &value, 1))
        values.speed = static_cast<short>(value);
    if (link.ReadReg32(0x0922, &value, lowWordFirst, 1))
        values.position = static_cast<LONG>(value);
    QString firmware;
    if (ReadParamTextByCode(QStringLiteral("P0200"), &link, &firmware, 3))
        values.firmware = firmware;
    if (link.ReadReg16(0x0500, &value, 3))
        settings.m_bDriveFactoryAccess = value == 1;
}

} // namespace kovalin
