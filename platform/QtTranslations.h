#pragma once
// Qt's own texts (file dialogs, message-box buttons) in the program's language.
#include <QLocale>

namespace platform {

// Installs Qt's translations for the language of `locale` from Qt's translation folder into the
// running application, replacing those installed before. False when none were found (English
// needs none); Qt's texts then stay in English.
bool InstallQtTranslations(const QLocale& locale);

} // namespace platform
