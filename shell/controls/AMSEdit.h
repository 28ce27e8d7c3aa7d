#pragma once
// An edit whose derived classes decide what text it may hold: every paste, cut, clear and set text
// goes through GetValidText. It can also carry its own text and background colours.
#include "platform/WinTypes.h"

#include <QColor>
#include <QLineEdit>

class CAMSEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr UINT kColourWithoutBrush = 0x1;

    explicit CAMSEdit(QWidget* parent = nullptr);

    // Replaces the text by GetValidText when the two differ.
    virtual void ApplyValidText();
    virtual QString GetValidText() const { return text(); }
    virtual bool IsValid() const { return true; }

    // Sets the text as WM_SETTEXT would: the valid form is kept.
    void SetWindowText(const QString& text);
    void Paste();
    void Cut();
    void Clear();

    void SetBackgroundColor(const QColor& colour);
    QColor GetBackgroundColor() const;
    void SetTextColor(const QColor& colour);

    QColor m_brushBackground; // invalid: no brush
    QColor m_crText;          // invalid: leave the colour alone
    UINT m_uFlags = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyColours();
};
