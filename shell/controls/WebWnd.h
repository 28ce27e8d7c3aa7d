#pragma once
// The help pane: a plain child window that holds a browser view over its whole client area.
#include <QTextBrowser>
#include <QWidget>

class CHtmlViewEx : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CHtmlViewEx(QWidget* parent = nullptr);
    // Shows the page unless OnBeforeNavigate2 cancels it.
    void Navigate(const QString& url);
    // Cancels a navigation to exactly "app:".
    virtual void OnBeforeNavigate2(const QString& url, bool* cancel);
    QString CurrentUrl() const { return m_current; }

private:
    QString m_current;
};

class CWebWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CWebWnd(QWidget* parent = nullptr);
    CHtmlViewEx* m_view = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
