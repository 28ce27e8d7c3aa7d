/*
 * Opens tool dialogs either modally, run to their end and deleted here, or modelessly, kept in the
 * caller's QPointer between commands.
 */
#include "shell/ToolDialogs.h"

#include "platform/WidgetPlacement.h"

#include <QDialog>

namespace shell {

void ShowCentred(QWidget* window, const QWidget* frame)
{
    window->showNormal();
    window->raise();
    window->activateWindow();
    platform::CentreOnScreen(window, frame);
}

bool OpenToolDialog(QWidget* frame, const std::function<QDialog*()>& create, bool modal,
                    QPointer<QDialog>& held, ClosedToolDialog closed,
                    const std::function<void(QDialog*)>& prepare)
{
    if (modal) {
        QDialog* dialog = create();
        if (!dialog)
            return false;
        dialog->exec();
        delete dialog;
        return true;
    }
    // A dialog that is still visible is kept whatever `closed` says, and is only brought forward
    // and centred again.
    if (held && !held->isVisible() && closed == ClosedToolDialog::MadeAnew) {
        delete held;
        held = nullptr;
    }
    // The QPointer turns null when the dialog is destroyed elsewhere, so this covers that case as
    // well as the first opening.
    if (!held) {
        held = create();
        if (!held)
            return false;
        if (prepare)
            prepare(held);
    }
    ShowCentred(held, frame);
    return true;
}

} // namespace shell
