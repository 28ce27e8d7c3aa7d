#pragma once
// The braking-resistor data files (RoruZiza/Resist_R.dat, Resist_DDR.dat, Resist_DDL.dat): under
// the root "Version" one element per drive series (its tag the series name, duplicates kept), under
// each series one "Servo" element per drive model with the drive's braking figures.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kovalin {

struct ServoResist
{
    QString SeriesName;
    QString Model;
    double InnerResistPower = 0;  // W
    double CapacitanceEnergy = 0; // J
    double OutterMinResist = 0;   // Ω
};

// A C decimal literal at the start of the text ('.' whatever the locale; leading blanks and a sign
// allowed; reading stops at the first character that does not fit); 0 when there is none.
double LeadingDecimal(const QString& text);

// Empties both lists, then reads the file; an unreadable or malformed file, or one without a
// "Version" root, leaves them empty.
void LoadServoResist(const QString& path, QStringList& series, QList<ServoResist>& models);
// The same over the file's bytes.
void ParseServoResist(const QByteArray& bytes, QStringList& series, QList<ServoResist>& models);
// The first record of that series and model, both compared without regard to case.
bool FindServoResist(const QList<ServoResist>& models, const QString& series, const QString& model,
                     ServoResist& out);

} // namespace kovalin
