/*
 * Keeps an edit's text in the form that GetValidText returns. Setting and pasting first let the
 * raw text into the edit, then put the valid form in its place if the two differ. Cutting and
 * clearing are turned into a Delete key press, so they reach keyPressEvent like typing does. The
 * colours are stored first and then applied together to the palette.
 */
#include "shell/controls/AMSEdit.h"

#include <QApplication>
#include <QKeyEvent>

CAMSEdit::CAMSEdit(QWidget* parent) : QLineEdit(parent) {}

void CAMSEdit::ApplyValidText()
{
    const QString valid = GetValidText();
    if (valid != text())
        setText(valid);
}

void CAMSEdit::SetWindowText(const QString& value)
{
    // The base GetValidText reads text(), so the value must be in the edit before its valid form
    // is asked for.
    setText(value);
    const QString valid = GetValidText();
    if (valid != value)
        setText(valid);
}

void CAMSEdit::Paste()
{
    // Taken before pasting, which drops the selection; selectionStart is -1 when nothing is
    // selected, and then none is restored.
    const int start = selectionStart();
    const int length = selectedText().size();
    paste();
    const QString valid = GetValidText();
    if (valid != text()) {
        setText(valid);
        if (start >= 0)
            setSelection(start, length);
    }
}

// Deleting goes through the key path, so derived classes see it as typed.
void CAMSEdit::Cut()
{
    if (!hasSelectedText())
        return;
    copy();
    Clear();
}

void CAMSEdit::Clear()
{
    // Without a selection, the Delete key would remove the character after the cursor.
    if (!hasSelectedText())
        return;
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    keyPressEvent(&del);
}

void CAMSEdit::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Paste) {
        Paste();
        return;
    }
    if (event == QKeySequence::Cut) {
        Cut();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CAMSEdit::SetBackgroundColor(const QColor& colour)
{
    m_brushBackground = colour;
    ApplyColours();
}

QColor CAMSEdit::GetBackgroundColor() const
{
    return m_brushBackground.isValid() ? m_brushBackground : palette().color(QPalette::Base);
}

void CAMSEdit::SetTextColor(const QColor& colour)
{
    m_crText = colour;
    ApplyColours();
}

void CAMSEdit::ApplyColours()
{
    // With no background set, a text colour takes effect only if kColourWithoutBrush is in the
    // flags.
    if (!m_brushBackground.isValid() && !(m_uFlags & kColourWithoutBrush))
        return;
    QPalette pal = palette();
    if (m_crText.isValid())
        pal.setColor(QPalette::Text, m_crText);
    pal.setColor(QPalette::Base, GetBackgroundColor());
    setPalette(pal);
}
