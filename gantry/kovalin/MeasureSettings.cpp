/*
 * Keeps a measurement plan in an INI file, with one section for each axis kind. Loading reads
 * every value as text and falls back to a default per axis when the text is empty, and saving
 * writes the same keys back, so key and section names have to agree in both directions. Reals pass
 * through single precision both ways. The point count is not part of this and has to be derived
 * again after a load.
 */
#include "gantry/kovalin/MeasureSettings.h"

#include "platform/Ini.h"

#include <clocale>
#include <cwchar>
#include <string>

#include <locale.h>
#include <wchar.h>

namespace kovalin {

namespace {

struct FileDefaults
{
    double start, end, interval, overRun;
    int speed, accTime, dwell;
};

// Fallbacks for missing keys, kept apart from DefaultMeasurePlan and not equal to it: a linear
// axis starts with an over-run of 20 there but gets 5 here when its key is missing.
FileDefaults DefaultsOf(MeasureAxis axis)
{
    switch (axis) {
    case MeasureAxis::Rotary:
        return {0, 360, 20, 5, 30, 100, 2000};
    case MeasureAxis::Linear:
        return {-100, 100, 20, 5, 400, 100, 2000};
    case MeasureAxis::BallScrew:
    default:
        return {-100, 100, 20, 5, 20, 200, 2000};
    }
}

// The C library's wide conversions: the numeric prefix, 0 when there is none. Reals are read with
// '.' decimals whatever the user's locale.
double ToReal(const QString& text)
{
    // Created on the first call and kept for the life of the program, so repeated reads do not
    // allocate a locale each time.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::wstring w = text.toStdWString();
    return static_cast<double>(static_cast<float>(wcstod_l(w.c_str(), nullptr, c)));
}

int ToInt(const QString& text)
{
    const std::wstring w = text.toStdWString();
    return static_cast<int>(std::wcstol(w.c_str(), nullptr, 10));
}

QString Read(const QString& section, const char* key, const QString& file)
{
    QString value;
    // The default passed in is empty, which lets the callers treat a missing key and an empty one
    // alike.
    platform::GetPrivateProfileString(section, QString::fromLatin1(key), QString(), value, 520, file);
    return value;
}

void LoadReal(double& field, const QString& section, const char* key, double fallback, const QString& file)
{
    const QString v = Read(section, key, file);
    // Only an empty value brings the fallback. Text without a leading number is not empty and is
    // read as 0.
    field = v.isEmpty() ? fallback : ToReal(v);
}

void LoadInt(int& field, const QString& section, const char* key, int fallback, const QString& file)
{
    const QString v = Read(section, key, file);
    field = v.isEmpty() ? fallback : ToInt(v);
}

void SaveReal(double value, const QString& section, const char* key, const QString& file)
{
    platform::WritePrivateProfileString(
        section, QString::fromLatin1(key),
        QString::asprintf("%f", static_cast<double>(static_cast<float>(value))), file);
}

void SaveInt(int value, const QString& section, const char* key, const QString& file)
{
    platform::WritePrivateProfileString(section, QString::fromLatin1(key), QString::number(value), file);
}

} // namespace

// Fields not set here keep the initial values of MeasurePlan, the count of 11 among them. The
// rotary range of 0 to 360 at an interval of 20 has 19 points, which RecalcPointCount works out.
MeasurePlan DefaultMeasurePlan(MeasureAxis axis)
{
    MeasurePlan plan;
    switch (axis) {
    case MeasureAxis::Rotary:
        plan.start = 0;
        plan.end = 360;
        plan.speed = 30;
        plan.accTime = 100;
        break;
    case MeasureAxis::Linear:
        plan.overRun = 20;
        plan.speed = 400;
        plan.accTime = 100;
        break;
    case MeasureAxis::BallScrew:
        break;
    }
    return plan;
}

QString MeasureSettingsSection(MeasureAxis axis)
{
    switch (axis) {
    case MeasureAxis::Rotary:
        return QStringLiteral("DDR");
    case MeasureAxis::Linear:
        return QStringLiteral("DDL");
    case MeasureAxis::BallScrew:
    default:
        return QStringLiteral("BallScrew");
    }
}

QString MeasureSettingsPath(const QString& programFolder)
{
    QString folder = programFolder;
    // The separator is added only when it is missing, and an empty folder gives a path relative to
    // the working directory.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("RoruZiza/Correct.ini");
}

// Overwrites all stored fields, whatever the plan held before, but leaves count and loops as they
// were. Call RecalcPointCount afterwards so that the count fits the loaded range.
void LoadMeasureSettings(MeasurePlan& plan, MeasureAxis axis, const QString& file)
{
    const QString section = MeasureSettingsSection(axis);
    const FileDefaults d = DefaultsOf(axis);
    LoadReal(plan.start, section, "StartPoint", d.start, file);
    LoadReal(plan.end, section, "EndPoint", d.end, file);
    LoadReal(plan.interval, section, "Interval", d.interval, file);
    LoadReal(plan.overRun, section, "OverRun", d.overRun, file);
    LoadInt(plan.speed, section, "Speed", d.speed, file);
    LoadInt(plan.accTime, section, "AccTime", d.accTime, file);
    LoadInt(plan.dwell, section, "WaitTime", d.dwell, file);
}

void SaveMeasureSettings(const MeasurePlan& plan, MeasureAxis axis, const QString& file)
{
    const QString section = MeasureSettingsSection(axis);
    SaveReal(plan.start, section, "StartPoint", file);
    SaveReal(plan.end, section, "EndPoint", file);
    SaveReal(plan.interval, section, "Interval", file);
    SaveReal(plan.overRun, section, "OverRun", file);
    SaveInt(plan.speed, section, "Speed", file);
    SaveInt(plan.accTime, section, "AccTime", file);
    SaveInt(plan.dwell, section, "WaitTime", file);
}

} // namespace kovalin
