#pragma once
// An edit that shows a grey hint while it is empty and has no focus. The owner sets m_strTip and
// puts it into the control.
#include <QLineEdit>

class CTipEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CTipEdit(QWidget* parent = nullptr);
    QString m_strTip;
    // True while the control shows the hint rather than a typed text.
    bool IsShowingTip() const { return !m_strTip.isEmpty() && text() == m_strTip; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateColour();
};
