#include "platform/LangText.h"

#include "platform/Ini.h"

#include <mutex>

namespace platform {
namespace {
std::mutex g_fileLock;
QString g_languageFile;
} // namespace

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
    GetPrivateProfileString(section, key, QStringLiteral("Not found"), value, 1000, GetLanguageTextFile());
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
    GetPrivateProfileString(QStringLiteral("DIALOG"), key, QString(), value, 1000, GetLanguageTextFile());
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

} // namespace platform
