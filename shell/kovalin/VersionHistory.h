#pragma once
// The release notes of "History.ini" (program folder, GBK text): a header line starts with
// "VERSION" (after trimming, in any case) and its notes follow up to the next such line.
#include <QList>
#include <QString>
#include <QStringList>

namespace kovalin {

struct CVersionInfo
{
    QString m_strName; // the header line, trimmed and upper-cased
    QStringList m_lines;
};

// The lines of the file decoded from GBK, without line ends; false when it cannot be read.
bool ReadHistoryLines(const QString& path, QStringList& lines);
// Every header of the file in file order (names may repeat), notes not yet read.
QList<CVersionInfo> ReadVersionHeaders(const QStringList& lines);
// The notes of a version: the lines after the first line equal to the name (without case) up to
// the next line that starts with "VERSION" as it stands (upper-cased, not trimmed).
QStringList ReadVersionNotes(const QStringList& lines, const QString& name);

} // namespace kovalin
