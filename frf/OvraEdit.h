#pragma once
// The edit with its own colours and frame used for the suppression-frequency fields of both
// frequency-response dialogs. COvraControls holds the look by state; COvraEdit draws itself with it.
#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>

namespace frf {

using COLORREF = DWORD; // 0x00BBGGRR

// 0x00BBGGRR -> QColor.
QColor ColorFromColorref(COLORREF c);

class COvraControls
{
public:
    enum State
    {
        Normal = 0,
        Focused = 1,
        Pressed = 2,
        Disabled = 3
    };
    COvraControls();

    int m_nState = Normal;
    bool m_bTransparent = false;
    COLORREF m_bkColor[4] = {0xFFFFFF, 0xFAFAFA, 0xFAFAFA, 0xDEDEDE};
    COLORREF m_textColor[4] = {0xB7512C, 0xB7512C, 0xB7512C, 0xC0C0C0};
    COLORREF m_frameColor[4] = {0xD4732E, 0xD4732E, 0xD4732E, 0xC0C0C0};
    int m_nFontHeight = 14;
    QFont m_font;
};

class COvraEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit COvraEdit(QWidget* parent = nullptr);

    // Background of one state (COLORREF); repaints.
    void SetBkColor(int state, COLORREF color);
    COLORREF GetBkColor(int state) const;
    int GetState() const { return m_controls.m_nState; }
    void SetToolTipText(const QString& text) { setToolTip(text); }
    void SetTransparent(bool transparent);
    // 0: typed keys, pastes and the right button change nothing; setText still does.
    void SetEditable(BOOL editable) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    const COvraControls& Controls() const { return m_controls; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyStateRule();

    COvraControls m_controls;
    BOOL m_bEditable = TRUE;
};

} // namespace frf
