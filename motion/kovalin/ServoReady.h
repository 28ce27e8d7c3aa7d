#pragma once
// The servo readiness check that dialogs run before they switch the drive into their own servo-on
// and motion mode.
#include "platform/WinTypes.h"

#include <QString>

class QWidget;

namespace kovalin {

class CInterfaceModbusRtu;

// State word 0x2028 bits 12-13: 1 ready, 2 enabled elsewhere, 3 fault, 4 not ready; 0 unread.
int ReadServoState(CInterfaceModbusRtu* link, int attempts);
// The refusal of a servo state that is not ready: 6282 enable conflict, 6283 fault, 6281 not ready,
// 6277 no answer.
UINT ServoRefusalTextId(int state);
// The same, and 0 for a ready drive (1).
UINT ServoStateTextId(int state);
// TRUE when the drive is ready; otherwise one message box on the owner (6282 enable conflict, 6283
// fault, 6281 not ready, 6277 no answer) and FALSE. Without a link: no answer.
BOOL CheckServoReady(QWidget* owner, CInterfaceModbusRtu* link);
// The fixed Chinese refusal of a servo state that is not ready ("设备通信已断开！" for no answer).
QString DeviceReadyRefusalText(int state);
// The same check with the fixed Chinese texts of the pages that have no English version ("设备通信
// 已断开！" when the drive does not answer). Without a link: no answer.
BOOL CheckDeviceReady(QWidget* owner, CInterfaceModbusRtu* link);

} // namespace kovalin
