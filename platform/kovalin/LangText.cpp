/*
 * Keeps one process-wide UI language and picks the Chinese or English text for it. Look-ups by id
 * read a table parsed from the embedded file on first use, while Tr chooses between two inline
 * strings and never touches that table. Both languages stay loaded, so a switch takes effect at
 * the next look-up; strings already handed out keep their old language.
 */
#include "platform/kovalin/LangText.h"

#include "platform/Log.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <atomic>

namespace kovalin {
namespace {

// Atomic, so one thread can switch the language while others look up texts; English until
// SetUILanguage is called.
std::atomic<LANGID> g_language{LANG_ENGLISH_US};

struct Texts
{
    QString zh;
    QString en;
};

// The table lives in strings.tsv (id, Chinese, English; "\t", "\n" and "\\" escaped), compiled in.
QString Unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        QChar c = field[i];
        if (c == u'\\' && i + 1 < field.size()) {
            // The pre-increment consumes the escaped character, so an escaped backslash followed
            // by n yields a backslash and an n, not a line break. An unknown escape loses its
            // backslash, and a lone backslash at the end of the field is kept.
            QChar n = field[++i];
            out += n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += c;
        }
    }
    return out;
}

const QHash<UINT, Texts>& Table()
{
    // A function-local static is initialised once even if several threads arrive together, and it
    // is only read afterwards, so look-ups need no lock. If the file cannot be opened, the empty
    // table stays for the rest of the run and every id gives an empty text.
    static const QHash<UINT, Texts> table = [] {
        QHash<UINT, Texts> t;
        QFile file(QStringLiteral(":/kovalin/strings.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            platform::LogWarning(QStringLiteral("string table missing from the program"));
            return t;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Split before unescaping: an escaped tab is still two characters here and cannot
            // break a field apart.
            const QStringList fields = line.split(u'\t');
            bool ok = false;
            UINT id = fields.value(0).toUInt(&ok);
            if (!ok || fields.size() < 3)
                continue;
            // A repeated id replaces the earlier row, so the last one in the file wins.
            t.insert(id, Texts{Unescape(fields[1]), Unescape(fields[2])});
        }
        return t;
    }();
    return table;
}

} // namespace

LANGID LanguageFromSetting(const QString& language)
{
    return language == QLatin1String("CHS") ? LANG_CHINESE_SIMPLIFIED : LANG_ENGLISH_US;
}

void SetUILanguage(LANGID language)
{
    // Any id other than 2052 is stored as English, so GetUILanguage returns one of two values.
    g_language = language == LANG_CHINESE_SIMPLIFIED ? LANG_CHINESE_SIMPLIFIED : LANG_ENGLISH_US;
    // The frequency-response libraries take their language from the process's default locale.
    QLocale::setDefault(g_language == LANG_CHINESE_SIMPLIFIED
                            ? QLocale(QLocale::Chinese, QLocale::China)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
}

LANGID GetUILanguage()
{
    return g_language;
}

QString Tr(const char* zh, const char* en)
{
    return QString::fromUtf8(GetUILanguage() == LANG_CHINESE_SIMPLIFIED ? zh : en);
}

QString LoadResString(UINT id, LANGID language)
{
    auto it = Table().constFind(id);
    if (it == Table().constEnd())
        return QString();
    return language == LANG_CHINESE_SIMPLIFIED ? it->zh : it->en;
}

QString LoadResString(UINT id)
{
    return LoadResString(id, GetUILanguage());
}

QString LanguageTextFileFor(const QString& programFolder, LANGID language)
{
    QString folder = programFolder;
    // "app" and "app/" give the same path; an empty folder gives a relative one.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + (language == LANG_CHINESE_SIMPLIFIED ? QStringLiteral("RoruZiza/Language/CHS.ini")
                                                         : QStringLiteral("RoruZiza/Language/EN.ini"));
}

} // namespace kovalin
