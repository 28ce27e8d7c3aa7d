#pragma once
// The compensation table of a precision compensation page and its files: the table of points, the
// interferometer's target files (".rtl", ".rta"), the angle error file (".rty"), the program's own
// compensation file (".cps"), and the settings that go with a table. Both editions' pages read the
// same files.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace gantry {

struct CompensationPoint
{
    int index = 0;           // the point's number as the source gives it (the chart's X)
    double position = 0;     // mm, or degrees on a rotary table
    double compensation = 0; // um, or thousandths of a radian on a rotary table
    bool operator==(const CompensationPoint&) const = default;
};
using CompensationTable = std::vector<CompensationPoint>;

// A ball screw's table holds the forward run, then the reverse run in the order travelled (2 ×
// count points); the direct drives' tables one run (count points).
enum class TableShape
{
    TwoWay,
    OneWay,
};

enum class CompensationFileKind
{
    Compensation, // ".cps" and anything else
    Target,       // ".rtl" (".rta" too on one-way pages)
    Angle,        // ".rty", one-way pages
};
// By the text from the last "." on, without regard to case.
CompensationFileKind CompensationFileKindOf(const QString& path, TableShape shape);

// The readers append to `table`. A file that does not follow the format gives fewer points.
void ReadCompensationData(const QByteArray& bytes, CompensationTable& table);
void ReadTargetData(const QByteArray& bytes, TableShape shape, CompensationTable& table);
void ReadAngleData(const QByteArray& bytes, CompensationTable& table);
// The reader the path's extension names; false when the file cannot be opened.
bool LoadCompensationFile(const QString& path, TableShape shape, CompensationTable& table);

// "Run Target Data", then "%f %f" (position, compensation) per point, CR LF line ends.
QByteArray CompensationFileBytes(const CompensationTable& table);
// False when the file cannot be written.
bool WriteCompensationFile(const QString& path, const CompensationTable& table);
// "%04d%02d%02d%02d%02d%02d" of the time.
QString DefaultCompensationFileName(const QDateTime& when);

struct TableSettings
{
    double start = 0;
    int count = 0; // points per direction of a two-way table
    double interval = 0;
};
// Start from the first point, interval from the first two, count from the table's size; an empty
// table keeps start and interval.
void DeriveTableSettings(const CompensationTable& table, TableShape shape, TableSettings& settings);
// Positions from start and interval; a two-way table's reverse half (from point `count` on) keeps
// its descending order. Indices and compensations stay.
void RecomputePositions(CompensationTable& table, TableShape shape, const TableSettings& settings);
// |Σ forward - reverse at the same position| / pairs, in um; 0 without a pair.
double ComputeBacklashError(const CompensationTable& table);

} // namespace gantry
