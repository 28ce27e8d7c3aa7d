#include "link/tessvane/InterfaceModbusRtu.h"

#include "link/tessvane/LinkSettings.h"
#include "platform/UserPrompt.h"

namespace tessvane {

BOOL CInterfaceModbusRtu::CheckPoleIdentify(BYTE slave)
{
    CLinkSettings* s = GetLinkSettings();
    if (!s)
        return FALSE;
    bool ask = s->LinkLinearMotor() != FALSE;
    if (!ask && s->LinkDDRMotor()) {
        UINT type = 0;
        ask = ReadReg16(slave, 0x0100, &type, 10) && (type / 100) % 10 == 1;
    }
    if (!ask)
        return FALSE;
    UINT done = 1;
    if (!ReadReg16(slave, 0x3044, &done, 10) || done != 0)
        return FALSE;
    if (platform::MessageBox(nullptr, QStringLiteral("未进行磁极辨识，是否进入磁极辨识界面"), QString(),
                             MB_YESNO) == IDYES)
        s->LinkOpenPoleIdentify();
    return TRUE;
}

} // namespace tessvane
