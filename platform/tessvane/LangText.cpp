/*
 * Maps a stored language name to its text file and id through a fixed table, and formats time
 * stamps.
 */
#include "platform/tessvane/LangText.h"

namespace tessvane {

bool LanguageFileOf(const QString& name, QString* file, int* languageId)
{
    struct Language
    {
        const char* name;
        const char* file;
        int id;
    };
    static const Language languages[] = {
        {"ChineseS", "RoruZiza/Default.ini", LANG_ID_CHINESE_SIMPLIFIED},
        {"ChineseT", "RoruZiza/chinese_T.ini", LANG_ID_CHINESE_TRADITIONAL},
        {"EnglishUS", "RoruZiza/english_US.ini", LANG_ID_ENGLISH_US},
    };
    for (const Language& language : languages) {
        // The outputs are written only on a match, so after false the caller's variables keep
        // their previous values.
        if (name == QLatin1String(language.name)) {
            *file = QString::fromLatin1(language.file);
            *languageId = language.id;
            return true;
        }
    }
    return false;
}

QString FormatTimeStamp(const QDateTime& time)
{
    // Largest unit first and zero-padded, so sorting by name sorts by time.
    return time.toString(QStringLiteral("yyyy_MMdd_HH-mm-ss"));
}

} // namespace tessvane
