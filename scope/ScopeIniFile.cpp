/*
 * Loads and stores the scope's settings in one ini file through the platform layer's profile
 * calls. The functions share no state: the caller passes the ini path each time, and section and
 * key names are fixed here. Text reads go through ReadText and writes through Write, which makes
 * the directory first. Reads fall back to a default, while writes report success as a bool.
 */
#include "ScopeIniFile.h"

#include "platform/Ini.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace scope {

namespace {

// The size 260 leaves room for 259 characters, so a longer stored path comes back cut and
// ReadWaveFolder then tests the cut path.
QString ReadText(const QString& ini, const QString& section, const QString& key, const QString& fallback)
{
    QString value;
    platform::GetPrivateProfileString(section, key, fallback, value, 260, ini);
    return value;
}

bool Write(const QString& ini, const QString& section, const QString& key, const QString& value)
{
    // Writing a file does not create its directory, so the first write needs this; if mkpath
    // fails, the write below reports it.
    QDir().mkpath(QFileInfo(ini).absolutePath());
    return platform::WritePrivateProfileString(section, key, value, ini) != FALSE;
}

bool WriteInt(const QString& ini, const QString& section, const QString& key, long long value)
{
    return Write(ini, section, key, QString::number(value));
}

} // namespace

QString ScopeIniPath(const QString& exeDir)
{
    // Plain concatenation: "D:/app/" gives "D:/app/config/scope.ini", while "D:/app" would give
    // "D:/appconfig/scope.ini".
    return exeDir + QStringLiteral("config/scope.ini");
}

int ReadScopePoints(const QString& ini)
{
    return platform::GetPrivateProfileInt(QStringLiteral("NewScopePoints"), QStringLiteral("count"), 4096,
                                          ini);
}

QString ReadWaveFolder(const QString& ini, const QString& exeDir)
{
    QString folder =
        ReadText(ini, QStringLiteral("NewScopeFilePath"), QStringLiteral("path"), QStringLiteral("C:\\"));
    // The default is tested like a stored path, so a missing key yields "C:\" wherever that
    // directory exists.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    // The fallback is not written back to the ini file, so the next call tests the stored path
    // again.
    folder = exeDir + QStringLiteral("WaveFiles");
    if (!QDir().mkpath(folder)) {
        // A read-only installation: the files go to the user's data folder.
        folder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/WaveFiles");
        QDir().mkpath(folder);
    }
    return folder;
}

QString ReadChannelFolder(const QString& ini)
{
    return ReadText(ini, QStringLiteral("NewScopeChannelFilePath"), QStringLiteral("path"), QString());
}

bool WriteChannelFolder(const QString& ini, const QString& folder)
{
    // A skipped write also returns true and leaves the stored key as it was, so true means "no
    // failure", not "saved".
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return true;
    return Write(ini, QStringLiteral("NewScopeChannelFilePath"), QStringLiteral("path"), folder);
}

bool WriteWaveFolder(const QString& ini, const QString& folder)
{
    return Write(ini, QStringLiteral("NewScopeFilePath"), QStringLiteral("path"), folder);
}

// The background is not read: it keeps the struct's default of 0xFFFFFF.
TvScopeIniValues ReadTvScopeValues(const QString& ini)
{
    TvScopeIniValues v;
    const QString colour = QStringLiteral("NewScopeColor");
    const QString channel = QStringLiteral("NewScopeChannel");
    // Array slots count from 0 and keys from 1, so slot 0 pairs with "ch1" and "ch1sel".
    for (int k = 0; k < 4; ++k) {
        v.colors[size_t(k)] =
            COLORREF(platform::GetPrivateProfileInt(colour, QStringLiteral("ch%1").arg(k + 1), 0, ini));
        v.selections[size_t(k)] =
            platform::GetPrivateProfileInt(channel, QStringLiteral("ch%1sel").arg(k + 1), 0, ini);
    }
    v.interval = platform::GetPrivateProfileInt(channel, QStringLiteral("cyclecount"), 0, ini);
    v.layout = platform::GetPrivateProfileInt(channel, QStringLiteral("mode"), 0, ini);
    return v;
}

bool WriteTvScopeValues(const QString& ini, const TvScopeIniValues& v)
{
    const QString colour = QStringLiteral("NewScopeColor");
    const QString channel = QStringLiteral("NewScopeChannel");
    // Each write stands left of "&& ok", so one failure does not keep the later values from being
    // written, yet the result stays false.
    bool ok = true;
    // COLORREF values are written as the signed numbers "%d" makes of them.
    for (int k = 0; k < 4; ++k)
        ok = WriteInt(ini, colour, QStringLiteral("ch%1").arg(k + 1), int(v.colors[size_t(k)])) && ok;
    ok = WriteInt(ini, colour, QStringLiteral("back"), int(v.background)) && ok;
    ok = WriteInt(ini, channel, QStringLiteral("cyclecount"), v.interval) && ok;
    ok = WriteInt(ini, channel, QStringLiteral("mode"), v.layout) && ok;
    for (int k = 0; k < 4; ++k)
        ok = WriteInt(ini, channel, QStringLiteral("ch%1sel").arg(k + 1), v.selections[size_t(k)]) && ok;
    return ok;
}

} // namespace scope
