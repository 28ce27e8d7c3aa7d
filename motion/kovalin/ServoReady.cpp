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

BOOL CheckServoReady(QWidget* owner, CInterfaceModbusRtu* link)
{
    UINT id = 6277;
    switch (ReadServoState(link, 10)) {
    case 1:
        return TRUE;
    case 2:
        id = 6282;
        break;
    case 3:
        id = 6283;
        break;
    case 4:
        id = 6281;
        break;
    default:
        break;
    }
    platform::MessageBox(owner, LoadResString(id), QString(), MB_OK);
    return FALSE;
}

} // namespace kovalin
