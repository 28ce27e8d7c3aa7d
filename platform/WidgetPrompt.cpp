#include "WidgetPrompt.h"

#include "Sync.h"
#include "UserPrompt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

static PromptAnswer AskWithWidgets(const PromptRequest& r)
{
    PromptAnswer a;
    switch (r.kind) {
    case PromptRequest::OpenFile:
        a.path = QFileDialog::getOpenFileName(r.parent, r.text, r.initial, r.filter);
        return a;
    case PromptRequest::OpenFiles:
        a.path = QFileDialog::getOpenFileNames(r.parent, r.text, r.initial, r.filter).join(QLatin1Char('\n'));
        return a;
    case PromptRequest::SaveFile:
        a.path = QFileDialog::getSaveFileName(r.parent, r.text, r.initial, r.filter);
        return a;
    case PromptRequest::PickFolder:
        a.path = QFileDialog::getExistingDirectory(r.parent, r.text, r.initial);
        return a;
    case PromptRequest::PickColour: {
        const QColor initial(GetRValue(r.colour), GetGValue(r.colour), GetBValue(r.colour));
        const QColor chosen = QColorDialog::getColor(initial, r.parent);
        a.button = chosen.isValid() ? IDOK : IDCANCEL;
        if (chosen.isValid())
            a.colour = RGB(chosen.red(), chosen.green(), chosen.blue());
        return a;
    }
    case PromptRequest::MessageBox:
        break;
    }
    QMessageBox box(r.parent);
    box.setText(r.text);
    box.setWindowTitle(r.caption);
    switch (r.style & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (r.style & 0xF) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_RETRYCANCEL:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        a.button = IDCANCEL;
        break;
    case QMessageBox::Yes:
        a.button = IDYES;
        break;
    case QMessageBox::No:
        a.button = IDNO;
        break;
    case QMessageBox::Retry:
        a.button = IDRETRY;
        break;
    default:
        a.button = IDOK;
        break;
    }
    return a;
}

void InstallWidgetPromptHandler()
{
    MarkUiThread(); // questions from workers are shown on this thread
    SetPromptHandler(&AskWithWidgets);
}

} // namespace platform
