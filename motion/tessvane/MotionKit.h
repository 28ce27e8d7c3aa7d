#pragma once
// Tessvane's side of the motion kit: its fixed Chinese texts, the environment of one slave of the
// EtherCAT line (Kovalin's controllers run over it through CSlaveLink), the readiness check and
// the 16-bit acceleration value of a point-to-point move.
#include "motion/kovalin/MotionKit.h"

#include <cstdint>

class QDialog;
class QKeyEvent;

namespace tessvane {

class CInterfaceModbusRtu;
class CLinkSettings;

using kovalin::MotionEnv;

// The texts of Tessvane's tuning, identification and motion dialogs.
const kovalin::MotionTexts& MotionTexts();

// The slave at `slave` of `link` as a motion environment: its CSlaveLink and code resolver live
// as long as any copy of the environment. A failed exchange marks the environment's link as lost.
// Messages go to `receiver`; the flags come from the program's settings.
MotionEnv SlaveMotionEnv(CInterfaceModbusRtu* link, const CLinkSettings& settings, BYTE slave, QWidget* owner,
                         platform::HWND receiver);
// The program's link and selected slave.
MotionEnv ProgramMotionEnv(QWidget* owner, platform::HWND receiver);

// The servo state over the environment's link: ready gives TRUE, anything else its message.
BOOL CheckDeviceReady(const MotionEnv& env);

// The PC jog's speed (1 to `maxSpeed`) and acc-dec time (1 to 5000 ms): FALSE with the message of
// the first one out of range.
BOOL CheckJogSettings(const MotionEnv& env, int speed, int maxSpeed, int timeMs);

// A modeless window that holds the servo: Escape closes it as the close button does (the default
// would only hide it, the servo still held). TRUE when the key was Escape.
bool ClosedByEscape(QDialog* dialog, QKeyEvent* event);

// The acceleration value of a move: trunc(accMs × 1000 / speed); speed above 0.
std::int64_t RampValue(std::int64_t accMs, std::int64_t speed);
// The longest acceleration time whose value still fits the drive's 16 bits.
std::int64_t RampTimeBound(std::int64_t speed);

} // namespace tessvane
