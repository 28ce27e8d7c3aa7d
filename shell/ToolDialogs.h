#pragma once
// How a main frame opens the tool dialogs its commands own: a modal one is made, run and deleted;
// a modeless one is made once with the frame as parent and shown centred over it. What becomes of
// a modeless dialog the user closed is the edition's rule.
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace shell {

enum class ClosedToolDialog
{
    MadeAnew,  // the next command makes a new dialog
    ShownAgain // the next command shows the same dialog
};

// A window in its normal state, in front, centred over the frame and kept on its screen.
void ShowCentred(QWidget* window, const QWidget* frame);

// `held` keeps the modeless dialog; `prepare` runs on a modeless dialog just made, before it shows.
// False when no dialog was made.
bool OpenToolDialog(QWidget* frame, const std::function<QDialog*()>& create, bool modal,
                    QPointer<QDialog>& held, ClosedToolDialog closed,
                    const std::function<void(QDialog*)>& prepare = {});

} // namespace shell
