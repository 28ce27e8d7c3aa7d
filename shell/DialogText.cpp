/*
 * Looks up a text for the dialog and for each numbered widget at any depth below it, and leaves
 * alone whatever has no entry.
 */
#include "shell/DialogText.h"

#include "platform/LangText.h"

#include <QGroupBox>
#include <QVariant>
#include <QWidget>

namespace shell {

void TranslateDialog(QWidget* dialog, int dialogId)
{
    if (!dialog)
        return;
    const QString caption = platform::GetDialogText(QStringLiteral("IDD%1_DLG").arg(dialogId), false);
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        bool numbered = false;
        const int controlId = child->objectName().toInt(&numbered);
        if (!numbered)
            continue;
        // Dialog 6103 with control 6688 asks for IDD6103_6688.
        const QString text =
            platform::GetDialogText(QStringLiteral("IDD%1_%2").arg(dialogId).arg(controlId), true);
        if (text.isEmpty())
            continue;
        // A group box keeps its label in `title`. Testing for `text` first keeps setProperty from
        // adding a dynamic property to widgets without one.
        if (auto* group = qobject_cast<QGroupBox*>(child))
            group->setTitle(text);
        else if (child->metaObject()->indexOfProperty("text") >= 0)
            child->setProperty("text", text);
    }
}

} // namespace shell
