#pragma once
// "config/scope.ini" of both editions: the capture point count, the continuous save folder (with
// its fallbacks), the channel file folder and the keys Tessvane adds (slot colours, background,
// interval, layout and the four channel selections). Every write keeps the file's other keys.
#include "platform/WinTypes.h"

#include <QString>

#include <array>

namespace scope {

// The file below the program folder `exeDir` (with its trailing '/').
QString ScopeIniPath(const QString& exeDir);

// "NewScopePoints" / "count", 4096 when missing.
int ReadScopePoints(const QString& ini);
// "NewScopeFilePath" / "path" (at most 259 characters, default "C:\"); when that is no folder, the
// program folder's "WaveFiles", created, or the user's data folder's when the program folder cannot
// be written.
QString ReadWaveFolder(const QString& ini, const QString& exeDir);
// "NewScopeChannelFilePath" / "path", empty when missing.
QString ReadChannelFolder(const QString& ini);
// Written only when it is not empty and names something that exists; false when the write failed.
bool WriteChannelFolder(const QString& ini, const QString& folder);
// "NewScopeFilePath" / "path" as the continuous path dialog writes it; false when it failed.
bool WriteWaveFolder(const QString& ini, const QString& folder);

// The keys Tessvane keeps; negative selections are kept as they are.
struct TvScopeIniValues
{
    std::array<COLORREF, 4> colors{}; // "NewScopeColor" ch1..ch4
    COLORREF background = 0xFFFFFF;   // "back", written only
    int interval = 0;                 // "NewScopeChannel" cyclecount
    int layout = 0;                   // mode
    std::array<int, 4> selections{};  // ch1sel..ch4sel
};
TvScopeIniValues ReadTvScopeValues(const QString& ini);
// Every value with "%d"; false when the file could not be written.
bool WriteTvScopeValues(const QString& ini, const TvScopeIniValues& values);

} // namespace scope
