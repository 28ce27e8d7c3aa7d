#include "setup/kovalin/ResistanceCalc.h"

#include "platform/kovalin/LangText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace kovalin {

std::vector<MotorTypeEntry> AvailableMotorTypes(const QString& programDir)
{
    const MotorTypeEntry table[] = {{LoadResString(38400), 0, QStringLiteral("RoruZiza/Resist_R.dat")},
                                    {QStringLiteral("DDR"), 2, QStringLiteral("RoruZiza/Resist_DDR.dat")},
                                    {QStringLiteral("DDL"), 1, QStringLiteral("RoruZiza/Resist_DDL.dat")}};
    std::vector<MotorTypeEntry> out;
    for (const MotorTypeEntry& e : table)
        if (QFileInfo::exists(QDir(programDir).filePath(e.file)))
            out.push_back(e);
    return out;
}

DriveFigures FiguresOf(const ServoResist& record)
{
    DriveFigures f;
    f.outerMinResist = static_cast<int>(std::trunc(record.OutterMinResist));
    f.innerPower = static_cast<int>(std::trunc(record.InnerResistPower * 0.5));
    f.capacitorEnergy = static_cast<int>(std::trunc(record.CapacitanceEnergy));
    return f;
}

int BrakingEnergy(int motorType, double speed, double inertiaRatio, double mass)
{
    double energy = 0;
    if (motorType == 1) {
        const double v = speed / 1000.0; // typed in mm/s: the formula wants m/s
        energy = 0.5 * mass * v * v * (inertiaRatio + 1);
    } else {
        energy = mass * speed * speed * (inertiaRatio + 1) / 1820000.0;
    }
    return static_cast<int>(std::trunc(energy + 0.5));
}

std::optional<Judgement> JudgeBraking(int energy, const DriveFigures& figures, double cycleTime,
                                      QString* refusal)
{
    const auto line = [](UINT id, const QString& answer) { return FormatText(LoadResString(id), {answer}); };
    Judgement j;
    const int surplus = energy - figures.capacitorEnergy;
    if (surplus < 0) {
        j.lines[0] = line(38401, QStringLiteral("N"));
        j.lines[1] = line(38402, QStringLiteral("N"));
        j.lines[2] = line(38403, QStringLiteral("N"));
        return j;
    }
    // a cycle time that is not positive gives no power (a negative one would judge the internal
    // resistor sufficient)
    if (!(cycleTime > 0)) {
        if (refusal)
            *refusal = LoadResString(38405);
        return std::nullopt;
    }
    const double power = std::trunc(2.0 * surplus / cycleTime);
    if (power - figures.innerPower <= 0) {
        j.lines[1] = line(38402, QStringLiteral("Y"));
        j.lines[2] = line(38403, QStringLiteral("N"));
    } else {
        j.lines[1] = line(38402, QStringLiteral("N"));
        j.lines[2] = line(38403, QStringLiteral("Y,")) +
                     FormatText(LoadResString(38404),
                                {QString::number(static_cast<qint64>(std::trunc(power / 0.7 + 0.5))),
                                 QString::number(figures.outerMinResist)});
    }
    j.lines[0] = line(38401, QStringLiteral("Y"));
    return j;
}

} // namespace kovalin
