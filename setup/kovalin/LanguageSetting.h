#pragma once
// The language page without its window: which entry the program's language code selects, and the
// choice stored in the settings file for the next start.
#include "platform/WinTypes.h"

#include <QString>

namespace kovalin {

// "CHS" selects entry 0 (Chinese); any other code entry 1 (English).
int LanguageEntryOf(const QString& languageCode);
// Entry 0 "CHS", any other "EN".
QString LanguageCodeOf(int entry);
// [Setting] Language of the settings file (setting.ini unless another file is given) set to the
// entry's code; every other line stays. FALSE when the file cannot be written.
BOOL StoreLanguageChoice(int entry, const QString& iniPath = QString());

} // namespace kovalin
