#pragma once
// Tessvane's dialogs take their caption ("IDD<id>_DLG", escapes kept) and control texts
// ("IDD<id>_<control>", escapes replaced) from the "DIALOG" section of the language file; missing
// keys leave the texts as built.
#include "shell/DialogText.h"

namespace tessvane {

inline void ApplyDialogLangText(QWidget* dialog, int dialogId)
{
    shell::TranslateDialog(dialog, dialogId);
}

} // namespace tessvane
