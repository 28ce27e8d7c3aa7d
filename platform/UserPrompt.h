#pragma once
// The one way the system asks the user something: message boxes, Yes/No questions, file dialogs
// and the colour dialog. Tests install a handler that answers from a script; without a handler (headless
// libraries) every question gets its default answer and nothing blocks.
#include "WinTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

struct PromptRequest
{
    enum Kind
    {
        MessageBox,
        OpenFile,
        OpenFiles, // several files: the answer's path holds them one a line
        SaveFile,
        PickFolder,
        PickColour
    };
    Kind kind = MessageBox;
    QWidget* parent = nullptr;
    QString text;        // message text, or the dialog title for file dialogs
    QString caption;     // message-box caption
    UINT style = MB_OK;  // MB_* flags of a message box
    QString filter;      // file dialogs: "Text (*.txt)"
    QString initial;     // file dialogs: initial file or folder
    COLORREF colour = 0; // colour dialog: the colour it opens with
};

struct PromptAnswer
{
    int button = IDOK;   // message boxes: IDOK, IDYES, IDNO, IDCANCEL, ...
    QString path;        // file dialogs: chosen path, empty when cancelled
    COLORREF colour = 0; // colour dialog: the chosen colour when button is IDOK
};

using PromptHandler = std::function<PromptAnswer(const PromptRequest&)>;

// Installs the handler and returns the previous one.
PromptHandler SetPromptHandler(PromptHandler handler);

// The answer given without a handler: OK for MB_OK/MB_OKCANCEL, Yes for MB_YESNO(CANCEL),
// Retry for MB_RETRYCANCEL; no path for file dialogs.
PromptAnswer DefaultAnswer(const PromptRequest& request);

int MessageBox(QWidget* parent, const QString& text, const QString& caption = QString(), UINT style = MB_OK);
// Empty when the user cancelled.
QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                        const QString& initial = {});
// Several files at once; empty when the user cancelled.
QStringList GetOpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                             const QString& initial = {});
QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                        const QString& initial = {});
QString GetExistingDirectory(QWidget* parent, const QString& title, const QString& initial = {});
// The colour dialog opened with `colour`: true and the chosen colour in `colour` on OK, false and
// `colour` untouched when cancelled.
bool ChooseColour(QWidget* parent, COLORREF& colour);

} // namespace platform
