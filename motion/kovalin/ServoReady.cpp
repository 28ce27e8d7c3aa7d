#include "motion/kovalin/ServoReady.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

int ReadServoState(CInterfaceModbusRtu* link, int attempts)
{
    UINT value = 0;
    if (!link || !link->ReadReg16(0x2028, &value, attempts))
        return 0;
    const int bits = static_cast<int>((value >> 12) & 3);
    return bits == 0 ? 4 : bits;
}

UINT ServoRefusalTextId(int state)
{
    switch (state) {
    case 2:
        return 6282;
    case 3:
        return 6283;
    case 4:
        return 6281;
    default:
        return 6277;
    }
}

UINT ServoStateTextId(int state)
{
    return state == 1 ? 0 : ServoRefusalTextId(state);
}

BOOL CheckServoReady(QWidget* owner, CInterfaceModbusRtu* link)
{
    const int state = ReadServoState(link, 10);
    if (state == 1)
        return TRUE;
    platform::MessageBox(owner, LoadResString(ServoRefusalTextId(state)), QString(), MB_OK);
    return FALSE;
}

QString DeviceReadyRefusalText(int state)
{
    switch (state) {
    case 2:
        return QStringLiteral("设备使能冲突！");
    case 3:
        return QStringLiteral("设备故障！");
    case 4:
        return QStringLiteral("设备未准备好！");
    default:
        return QStringLiteral("设备通信已断开！");
    }
}

BOOL CheckDeviceReady(QWidget* owner, CInterfaceModbusRtu* link)
{
    const int state = ReadServoState(link, 10);
    if (state == 1)
        return TRUE;
    platform::MessageBox(owner, DeviceReadyRefusalText(state), QString(), MB_OK);
    return FALSE;
}

} // namespace kovalin
