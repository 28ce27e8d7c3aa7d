#pragma once
// Private-profile (INI) files with the Windows reading rules, so the configuration and language
// files of the Windows programs work unchanged: section and key names compare without case, the
// first occurrence wins, values are trimmed and lose one pair of matching quotes, answers are cut
// to the caller's buffer size, and a missing file, section or key gives the default.
// Files are in the ANSI code page (GBK); lines that are not touched are written back byte for byte
// and the file's line ends (CR LF or LF) are kept.
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// One line of an INI file as the readers see it.
struct ProfileLine
{
    enum class Kind
    {
        Blank,
        Comment,
        Section,
        Entry
    };
    Kind kind = Kind::Blank;
    QString name;  // section name or key, trimmed
    QString value; // entry value, trimmed, quotes kept
    bool hasEquals = false;
    QString text; // the whole line, trimmed
};

// An INI file's bytes in memory, read by the rules of the functions below, which read the file
// into one (under the one profile lock) and ask it. A reader that asks one file several things
// reads it once.
class CProfileText
{
public:
    CProfileText() = default; // a missing file
    explicit CProfileText(const QByteArray& bytes);
    static CProfileText FromFile(const QString& fileName);

    DWORD GetString(const QString& section, const QString& key, const QString& defaultValue,
                    QString& returned, DWORD size) const;
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    DWORD GetSectionNames(QString& returned, DWORD size) const;
    DWORD GetSection(const QString& section, QString& returned, DWORD size) const;
    // The same lists whole, with no buffer to cut them: every section name in file order, and
    // every entry line of the section ("key=value", or the key alone without '=').
    QStringList SectionNames() const;
    QStringList SectionEntries(const QString& section) const;

private:
    std::vector<ProfileLine> m_lines;
};

// Copies the value (or the default) cut to size - 1 characters into `returned`; returns its length.
DWORD GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                              QString& returned, DWORD size, const QString& fileName);

// The leading signed decimal number of the value ("12abc" -> 12, "abc" -> 0); the default when the
// key is missing or its value is empty.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName);

// Every section name, each followed by '\0'. When the names do not fit into `size` characters the
// answer is cut and size - 2 is returned, as Windows does.
DWORD GetPrivateProfileSectionNames(QString& returned, DWORD size, const QString& fileName);

// Every line of the section ("key=value", trimmed; comments and blank lines left out), each followed
// by '\0'. Cut like GetPrivateProfileSectionNames (size - 2 returned).
DWORD GetPrivateProfileSection(const QString& section, QString& returned, DWORD size,
                               const QString& fileName);

// Sets key=value in the first section of that name: replaces the key's first line, or adds the key
// at the end of the section, or the section at the end of the file (the file is created when
// missing). Every other line, comment and the order stay as they were. FALSE when the file cannot
// be written.
BOOL WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);
// The same over a file's bytes in memory. FALSE, `bytes` unchanged, when a name or the value has
// characters the code page cannot hold.
BOOL WriteProfileStringTo(QByteArray& bytes, const QString& section, const QString& key,
                          const QString& value);

} // namespace platform
