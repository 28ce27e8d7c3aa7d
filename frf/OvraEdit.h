#pragma once
// The edit with its own colours and frame used for the suppression-frequency fields of both
// frequency-response dialogs, drawn with the look of COvraControls.
#include "platform/WinTypes.h"
#include "shell/controls/OvraControls.h"

#include <QLineEdit>

namespace frf {

using ::ColorFromColorref;
using ::COLORREF;
using ::COvraControls;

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
    // 0: typed keys, pastes (the middle button's too), drops and the right button change nothing;
    // setText still does.
    void SetEditable(BOOL editable) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    const COvraControls& Controls() const { return m_controls; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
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
