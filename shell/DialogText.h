#pragma once
// Relabels a dialog from the "DIALOG" section of the language file: "IDD<id>_DLG" is the caption,
// "IDD<id>_<control>" the text of the control whose objectName is that number.
class QWidget;

namespace shell {
void TranslateDialog(QWidget* dialog, int dialogId);
} // namespace shell
