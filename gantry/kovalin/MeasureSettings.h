#pragma once
// The measurement plans of the precision measurement pages, one section per axis kind in
// "RoruZiza/Correct.ini": start, end, interval and over-run (reals, kept in single precision) and
// speed, acceleration time and dwell (integers). The point count is never stored: it follows from
// the plan.
#include <QString>

namespace kovalin {

enum class MeasureAxis
{
    BallScrew, // mm, mm/s
    Rotary,    // direct-drive rotary: degrees, degrees/s
    Linear,    // linear motor: mm, mm/s
};

struct MeasurePlan
{
    double start = -100;
    double end = 100;
    int count = 11;
    double interval = 20;
    double overRun = 5;
    int loops = 1;
    int speed = 20;    // per second
    int accTime = 200; // ms
    int dwell = 2000;  // ms
};

// The plan a page starts with before its section is read.
MeasurePlan DefaultMeasurePlan(MeasureAxis axis);
// "BallScrew", "DDR" or "DDL".
QString MeasureSettingsSection(MeasureAxis axis);
// <program folder>RoruZiza/Correct.ini
QString MeasureSettingsPath(const QString& programFolder);

// The seven stored fields of the plan from the axis's section; a missing or empty key gives the
// section's default. No range is applied.
void LoadMeasureSettings(MeasurePlan& plan, MeasureAxis axis, const QString& file);
// Writes the seven fields, reals as "%f" of their single-precision value. A failed write is not
// reported.
void SaveMeasureSettings(const MeasurePlan& plan, MeasureAxis axis, const QString& file);

} // namespace kovalin
