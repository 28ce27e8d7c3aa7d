#include "platform/Ini.h"

#include "platform/Log.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <mutex>
#include <optional>
#include <vector>

namespace platform {
namespace {

// One process-wide lock, as the system serialises its profile calls: a write never interleaves
// with a read of the same file.
std::mutex& ProfileLock()
{
    static std::mutex lock;
    return lock;
}

struct RawLine
{
    QByteArray bytes; // without the line end
    QByteArray eol;   // "\r\n", "\n" or "" (last line without a line end)
};

using Line = ProfileLine;
using Kind = ProfileLine::Kind;

std::optional<QByteArray> ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::vector<RawLine> SplitLines(const QByteArray& data)
{
    std::vector<RawLine> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({data.mid(start), QByteArray()});
            break;
        }
        qsizetype end = nl;
        QByteArray eol("\n");
        if (end > start && data[end - 1] == '\r') {
            --end;
            eol = "\r\n";
        }
        lines.push_back({data.mid(start, end - start), eol});
        start = nl + 1;
    }
    return lines;
}

// One decoder serves a whole file (opening a code-page converter per line is slow); its state is
// reset per line, so a broken byte sequence never spills into the next line.
Line Classify(QStringDecoder& decoder, const QByteArray& bytes)
{
    decoder.resetState();
    QString text = QString(decoder(bytes)).trimmed();
    Line line;
    line.text = text;
    if (text.isEmpty())
        return line;
    if (text.startsWith(u';')) {
        line.kind = Kind::Comment;
        return line;
    }
    if (text.startsWith(u'[')) {
        line.kind = Kind::Section;
        qsizetype close = text.indexOf(u']');
        line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        return line;
    }
    line.kind = Kind::Entry;
    qsizetype eq = text.indexOf(u'=');
    if (eq < 0) {
        line.name = text;
    } else {
        line.hasEquals = true;
        line.name = text.left(eq).trimmed();
        line.value = text.mid(eq + 1).trimmed();
    }
    return line;
}

// Names read from the file are trimmed (Classify); the caller's are trimmed here, so " S " and "S"
// are one name on both sides.
bool SameName(const QString& fileName, const QString& callerName)
{
    return fileName.compare(callerName.trimmed(), Qt::CaseInsensitive) == 0;
}

QString Unquote(const QString& value)
{
    if (value.size() >= 2) {
        QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Copies `full` into `returned` the way the system fills a buffer of `size` characters with a
// list of zero-terminated strings.
DWORD FillList(const QString& full, QString& returned, DWORD size)
{
    if (size == 0) {
        returned.clear();
        return 0;
    }
    if (static_cast<DWORD>(full.size()) + 1 <= size) {
        returned = full;
        return static_cast<DWORD>(full.size());
    }
    if (size < 2) {
        returned.clear();
        return 0;
    }
    returned = full.left(size - 2);
    returned.append(QChar(u'\0'));
    return size - 2;
}

} // namespace

CProfileText::CProfileText(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    for (const RawLine& raw : SplitLines(bytes))
        m_lines.push_back(Classify(decoder, raw.bytes));
}

CProfileText CProfileText::FromFile(const QString& fileName)
{
    std::lock_guard guard(ProfileLock());
    const std::optional<QByteArray> data = ReadFile(fileName);
    return data ? CProfileText(*data) : CProfileText();
}

DWORD CProfileText::GetString(const QString& section, const QString& key, const QString& defaultValue,
                              QString& returned, DWORD size) const
{
    std::optional<QString> found;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Entry && SameName(line.name, key)) {
            found = Unquote(line.value);
            break;
        }
    }
    QString value = found ? *found : defaultValue;
    if (!found) {
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
    }
    if (size == 0) {
        returned.clear();
        return 0;
    }
    returned = value.left(static_cast<qsizetype>(size) - 1);
    return static_cast<DWORD>(returned.size());
}

int CProfileText::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    QString text;
    if (GetString(section, key, QString(), text, 1024) == 0)
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i].unicode() - u'0'); // wraps like the system's
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

QStringList CProfileText::SectionNames() const
{
    QStringList names;
    for (const Line& line : m_lines)
        if (line.kind == Kind::Section)
            names.append(line.name);
    return names;
}

QStringList CProfileText::SectionEntries(const QString& section) const
{
    QStringList entries;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            if (inSection)
                break;
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Entry) {
            entries.append(line.hasEquals ? line.name + u'=' + line.value : line.name);
        }
    }
    return entries;
}

namespace {
QString JoinList(const QStringList& items)
{
    QString full;
    for (const QString& item : items) {
        full += item;
        full += QChar(u'\0');
    }
    return full;
}
} // namespace

DWORD CProfileText::GetSectionNames(QString& returned, DWORD size) const
{
    return FillList(JoinList(SectionNames()), returned, size);
}

DWORD CProfileText::GetSection(const QString& section, QString& returned, DWORD size) const
{
    return FillList(JoinList(SectionEntries(section)), returned, size);
}

DWORD GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                              QString& returned, DWORD size, const QString& fileName)
{
    return CProfileText::FromFile(fileName).GetString(section, key, defaultValue, returned, size);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName)
{
    return CProfileText::FromFile(fileName).GetInt(section, key, defaultValue);
}

DWORD GetPrivateProfileSectionNames(QString& returned, DWORD size, const QString& fileName)
{
    return CProfileText::FromFile(fileName).GetSectionNames(returned, size);
}

DWORD GetPrivateProfileSection(const QString& section, QString& returned, DWORD size, const QString& fileName)
{
    return CProfileText::FromFile(fileName).GetSection(section, returned, size);
}

BOOL WriteProfileStringTo(QByteArray& bytes, const QString& section, const QString& key, const QString& value)
{
    QStringEncoder encoder("GBK");
    QByteArray entry = encoder(key.trimmed() + u'=' + value);
    QByteArray header = encoder(u'[' + section.trimmed() + u']');
    if (encoder.hasError())
        return FALSE;

    std::vector<RawLine> lines = SplitLines(bytes);
    QByteArray eol("\r\n");
    for (const RawLine& raw : lines) {
        if (!raw.eol.isEmpty()) {
            eol = raw.eol;
            break;
        }
    }

    std::optional<size_t> sectionAt;
    std::optional<size_t> keyAt;
    size_t insertAt = lines.size(); // after the section's last non-blank line
    QStringDecoder decoder("GBK");
    for (size_t i = 0; i < lines.size(); ++i) {
        Line line = Classify(decoder, lines[i].bytes);
        if (line.kind == Kind::Section) {
            if (sectionAt)
                break;
            if (SameName(line.name, section)) {
                sectionAt = i;
                insertAt = i + 1;
            }
        } else if (sectionAt) {
            if (line.kind == Kind::Entry && SameName(line.name, key)) {
                keyAt = i;
                break;
            }
            if (line.kind != Kind::Blank)
                insertAt = i + 1;
        }
    }

    auto lastNeedsEol = [&](size_t before) {
        if (before > 0 && lines[before - 1].eol.isEmpty())
            lines[before - 1].eol = eol;
    };
    if (keyAt) {
        lines[*keyAt].bytes = entry;
    } else if (sectionAt) {
        lastNeedsEol(insertAt);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), RawLine{entry, eol});
    } else {
        lastNeedsEol(lines.size());
        lines.push_back({header, eol});
        lines.push_back({entry, eol});
    }

    QByteArray out;
    for (const RawLine& raw : lines) {
        out += raw.bytes;
        out += raw.eol;
    }
    bytes = std::move(out);
    return TRUE;
}

BOOL WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName)
{
    std::lock_guard guard(ProfileLock());
    QByteArray out = ReadFile(fileName).value_or(QByteArray());
    if (!WriteProfileStringTo(out, section, key, value)) {
        LogWarning(QStringLiteral("%1: [%2] %3 has characters the file's code page cannot hold; not written")
                       .arg(fileName, section, key));
        return FALSE;
    }
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        LogWarning(QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString()));
        return FALSE;
    }
    return TRUE;
}

} // namespace platform
