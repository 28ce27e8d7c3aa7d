/*
 * Reads the release history in steps: ReadHistoryLines decodes the file into lines, and the other
 * two functions pick the headers, or the notes of one header, out of those lines.
 */
#include "shell/kovalin/VersionHistory.h"

#include <QFile>
#include <QStringDecoder>

namespace kovalin {
namespace {

bool StartsWithVersion(const QString& line)
{
    return line.left(7).toUpper() == QLatin1String("VERSION");
}

} // namespace

bool ReadHistoryLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The decoder may be missing from the Qt build; the system's local encoding is then used.
    QStringDecoder gbk("GB18030"); // a superset of GBK
    QString text = gbk.isValid() ? gbk(file.readAll()) : QString::fromLocal8Bit(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and "", and only that last piece goes; an empty file gives no
    // lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the end of the last line
    return true;
}

QList<CVersionInfo> ReadVersionHeaders(const QStringList& lines)
{
    QList<CVersionInfo> versions;
    for (const QString& line : lines)
        if (StartsWithVersion(line.trimmed()))
            versions.append(CVersionInfo{line.trimmed().toUpper(), {}});
    return versions;
}

// The header itself is left out, and an unknown name gives an empty list.
QStringList ReadVersionNotes(const QStringList& lines, const QString& name)
{
    QStringList notes;
    bool in = false;
    for (const QString& line : lines) {
        if (!in) {
            in = line.compare(name, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (StartsWithVersion(line))
            break;
        notes.append(line);
    }
    return notes;
}

} // namespace kovalin
