#include "platform/kovalin/LangText.h"

#include "platform/Ini.h"
#include "platform/Log.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <atomic>
#include <mutex>

namespace kovalin {
namespace {

std::atomic<LANGID> g_language{LANG_ENGLISH_US};
std::mutex g_fileLock;
QString g_languageFile;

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
            const QStringList fields = line.split(u'\t');
            bool ok = false;
            UINT id = fields.value(0).toUInt(&ok);
            if (!ok || fields.size() < 3)
                continue;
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
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + (language == LANG_CHINESE_SIMPLIFIED ? QStringLiteral("RoruZiza/Language/CHS.ini")
                                                         : QStringLiteral("RoruZiza/Language/EN.ini"));
}

void SetLanguageTextFile(const QString& path)
{
    std::lock_guard guard(g_fileLock);
    g_languageFile = path;
}

QString GetLanguageTextFile()
{
    std::lock_guard guard(g_fileLock);
    return g_languageFile;
}

QString ReplaceTextEscapes(QString text)
{
    text.replace(QLatin1String("\\t"), QLatin1String("\t"));
    text.replace(QLatin1String("\\r"), QLatin1String("\r"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

QString GetLangText(const QString& section, const QString& key)
{
    QString value;
    platform::GetPrivateProfileString(section, key, QStringLiteral("Not found"), value, 1000,
                                      GetLanguageTextFile());
    return ReplaceTextEscapes(value);
}

QString GetMenuText(const QString& key)
{
    return GetLangText(QStringLiteral("MENU"), key);
}

QString GetLangString(const QString& key)
{
    return GetLangText(QStringLiteral("String"), key);
}

QString GetDialogText(const QString& key, bool replaceEscapes)
{
    QString value;
    platform::GetPrivateProfileString(QStringLiteral("DIALOG"), key, QString(), value, 1000,
                                      GetLanguageTextFile());
    return replaceEscapes ? ReplaceTextEscapes(value) : value;
}

QString FormatText(const QString& format, const QStringList& args)
{
    struct Piece
    {
        QString literal;
        bool isArg = false;
        bool leftAlign = false;
        int width = 0;
        QChar conversion;
    };
    QList<Piece> pieces;
    QString literal;
    int argCount = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            literal += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            literal += u'%';
            ++i;
            continue;
        }
        Piece arg;
        arg.isArg = true;
        qsizetype j = i + 1;
        if (j < format.size() && format[j] == u'-') {
            arg.leftAlign = true;
            ++j;
        }
        qsizetype digits = j;
        while (j < format.size() && format[j].isDigit() && j - digits < 3)
            arg.width = arg.width * 10 + (format[j++].unicode() - u'0');
        if (j >= format.size() || (format[j] != u'd' && format[j] != u's'))
            return format; // a placeholder of another form: not ours to fill
        arg.conversion = format[j];
        Piece text;
        text.literal = literal;
        pieces.append(text);
        literal.clear();
        pieces.append(arg);
        ++argCount;
        i = j;
    }
    if (argCount != args.size())
        return format;
    QString out;
    int next = 0;
    for (const Piece& piece : pieces) {
        if (!piece.isArg) {
            out += piece.literal;
            continue;
        }
        const QString& value = args[next++];
        if (piece.conversion == u'd') {
            bool ok = false;
            value.toLongLong(&ok);
            if (!ok)
                return format;
        }
        out += piece.leftAlign ? value.leftJustified(piece.width, u' ')
                               : value.rightJustified(piece.width, u' ');
    }
    return out + literal;
}

} // namespace kovalin
