#pragma once
// Tessvane's database fixtures: SQLite twins of parameter databases built from the fixture's SQL
// text, and a Devices folder whose file names cover the database choice by firmware version.
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace tvfixture {

// A database at dir/name from tests/tessvane/data/Test_2.1.sql; `skipTable` drops the lines
// that mention it. Empty when it cannot be made.
inline QString MakeDatabase(const QString& dir, const QString& name, const char* skipTable = nullptr)
{
    QFile sql(testenv::SourceDir() + QStringLiteral("/tests/tessvane/data/Test_2.1.sql"));
    if (!sql.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(sql.readAll());
    if (skipTable) {
        QStringList kept;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.contains(QString::fromLatin1(skipTable)))
                kept << line;
        text = kept.join(QLatin1Char('\n'));
    }
    const QString path = dir + QLatin1Char('/') + name;
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, text.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok ? path : QString();
}

// The names of the database-choice fixture: versions 20, 21, 22, 19 and 2040, one without '_'
// (read whole: version 0) and one whose version is no number (0).
inline QStringList DevicesFolderNames()
{
    return {QStringLiteral("Test_2.0.mdb"),    QStringLiteral("Test_2.1.mdb"),
            QStringLiteral("Test_2.2.mdb"),    QStringLiteral("Test_1.9.mdb"),
            QStringLiteral("Other_204.0.mdb"), QStringLiteral("NoUnderscore.mdb"),
            QStringLiteral("Test_abc.mdb")};
}

// A Devices folder (with a trailing '/') holding every fixture name as a loadable database.
inline QString MakeDevicesFolder(const QString& scratchName)
{
    const QString dir = testenv::ScratchDir(scratchName);
    for (const QString& name : DevicesFolderNames())
        if (MakeDatabase(dir, name).isEmpty())
            return QString();
    return dir + QLatin1Char('/');
}

} // namespace tvfixture
