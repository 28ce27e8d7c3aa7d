/*
 * Puts the hint in as the edit's real text when focus leaves it empty, clears it when focus
 * returns, and recolours on every text change, whether typed or set in code.
 */
#include "shell/controls/TipEdit.h"

#include <QPalette>

CTipEdit::CTipEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CTipEdit::UpdateColour);
}

void CTipEdit::focusInEvent(QFocusEvent* event)
{
    if (IsShowingTip())
        clear();
    QLineEdit::focusInEvent(event);
}

void CTipEdit::focusOutEvent(QFocusEvent* event)
{
    if (text().isEmpty())
        setText(m_strTip);
    QLineEdit::focusOutEvent(event);
}

void CTipEdit::UpdateColour()
{
    QPalette pal = palette();
    if (IsShowingTip()) {
        pal.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
        pal.setColor(QPalette::Base, Qt::white);
    } else {
        // A default-constructed palette holds the application's colours, which undoes the grey.
        pal.setColor(QPalette::Text, QPalette().color(QPalette::Text));
        pal.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    }
    setPalette(pal);
}
