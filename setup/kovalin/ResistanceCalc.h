#pragma once
// The braking-resistor calculator without its window: the motor types whose data file exists, the
// drive series and models of the chosen type's file, the drive's figures, the braking energy of a
// motion and the judgement whether a resistor is needed and which.
#include "platform/WinTypes.h"
#include "setup/kovalin/ResistData.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kovalin {

struct MotorTypeEntry
{
    QString text;
    int data;     // 0 rotary, 2 direct-drive rotary, 1 direct-drive linear
    QString file; // relative to the program folder
};

// The motor types whose data file exists below `programDir`, in the table's order.
std::vector<MotorTypeEntry> AvailableMotorTypes(const QString& programDir);

// The drive's figures as the dialog shows them.
struct DriveFigures
{
    int outerMinResist = 0;  // Ω
    int innerPower = 0;      // W, half the resistor's rated power
    int capacitorEnergy = 0; // J
};
DriveFigures FiguresOf(const ServoResist& record);

// E in J, rounded to a whole number: rotary types m × v² × (r + 1) / 1820000 (m kg·cm², v rpm);
// the linear type 0.5 × m × v² × (r + 1) with v typed in mm/s taken as m/s.
int BrakingEnergy(int motorType, double speed, double inertiaRatio, double mass);

struct Judgement
{
    QString lines[3];
};
// The three result lines for energy E; nullopt with the message in `refusal` when a resistor is
// needed and the cycle time is not positive.
std::optional<Judgement> JudgeBraking(int energy, const DriveFigures& figures, double cycleTime,
                                      QString* refusal);

} // namespace kovalin
