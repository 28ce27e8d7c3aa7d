/*
 * Sends every link click through Navigate, where OnBeforeNavigate2 can veto it, and keeps the view
 * as large as the pane around it.
 */
#include "shell/controls/WebWnd.h"

#include <QResizeEvent>
#include <QUrl>

CHtmlViewEx::CHtmlViewEx(QWidget* parent) : QTextBrowser(parent)
{
    // Stops the browser from following links itself, which would bypass the veto.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link is resolved against the page being shown.
        const QUrl target = link.isRelative() ? source().resolved(link) : link;
        Navigate(target.toString());
    });
}

void CHtmlViewEx::OnBeforeNavigate2(const QString& url, bool* cancel)
{
    if (url == QLatin1String("app:"))
        *cancel = true;
}

void CHtmlViewEx::Navigate(const QString& url)
{
    bool cancel = false;
    OnBeforeNavigate2(url, &cancel);
    if (cancel)
        return;
    // Reached only without a veto, so a cancelled navigation leaves the previous address in place.
    m_current = url;
    setSource(QUrl(url));
}

CWebWnd::CWebWnd(QWidget* parent) : QWidget(parent)
{
    m_view = new CHtmlViewEx(this);
    m_view->setObjectName(objectName());
    m_view->setGeometry(rect());
    m_view->show();
}

void CWebWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(QRect(QPoint(0, 0), event->size()));
}
