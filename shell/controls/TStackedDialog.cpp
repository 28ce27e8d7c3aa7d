/*
 * Keeps a list of page records and a pointer to the current one, and swaps pages by hiding the old
 * and showing the new. AddPage creates and records a page; both SetActivePage overloads look up
 * its record and leave the switch to ActivatePage. The host also installs itself as event filter
 * on its ancestors, so that a close of its own window or of one above it ends in DestroyPages, as
 * its destructor does.
 */
#include "shell/controls/TStackedDialog.h"
#include "platform/WidgetKeys.h"
#include "shell/controls/TCard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyle>

TStackedDialog::TStackedDialog(QWidget* parent) : QDialog(parent, parent ? Qt::Widget : Qt::Dialog)
{
    m_nEdgeWidth = m_nEdgeHeight = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_nCaptionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // QDialog turns a plain widget type into a dialog window: a host with a parent is a child.
    if (parent)
        setWindowFlags(Qt::Widget);
    // A child host shows with its parent, as a child dialog made visible does.
    if (parent)
        setVisible(true);
}

TStackedDialog::~TStackedDialog()
{
    DestroyPages();
}

TCard* TStackedDialog::AddPage(UINT id, TCard* page)
{
    if (!page)
        return nullptr;
    if (!page->Create(id, PageParent())) {
        delete page;
        return nullptr;
    }
    // The hook runs before the record is in the list, so GetPage does not find the new page yet.
    OnPageAdded(id, page);
    m_pages.push_back(TPageRecord{this, id, page});
    // m_pCurrent points into the list. A std::list keeps its elements in place as it grows, so the
    // pointer outlives later additions.
    if (!m_pCurrent)
        ActivatePage(&m_pages.back());
    return page;
}

BOOL TStackedDialog::SetActivePage(TCard* page)
{
    for (TPageRecord& record : m_pages)
        if (record.pPage == page)
            return ActivatePage(&record);
    return FALSE;
}

BOOL TStackedDialog::SetActivePage(UINT id)
{
    for (TPageRecord& record : m_pages)
        if (record.nId == id)
            return ActivatePage(&record);
    return FALSE;
}

TCard* TStackedDialog::GetActivePage() const
{
    return m_pCurrent ? m_pCurrent->pPage : nullptr;
}

TCard* TStackedDialog::GetPage(UINT id) const
{
    for (const TPageRecord& record : m_pages)
        if (record.nId == id)
            return record.pPage;
    return nullptr;
}

BOOL TStackedDialog::ActivatePage(TPageRecord* record)
{
    if (record == m_pCurrent)
        return TRUE;
    // Asked before anything changes, so a refusal leaves the old page shown and current.
    if (!CanActivatePage(record->nId, record->pPage))
        return FALSE;
    if (m_pCurrent) {
        TPageRecord* old = m_pCurrent;
        old->pPage->setEnabled(false);
        old->pPage->hide();
        // During this call GetActivePage still returns the page being left; in the later call with
        // TRUE it already returns the new one.
        OnPageChanged(old->nId, old->pPage, FALSE);
    }
    record->pPage->setEnabled(true);
    record->pPage->show();
    m_pCurrent = record;
    OnPageChanged(record->nId, record->pPage, TRUE);
    move(0, 0);
    // The host takes its size from the page: 600 × 400 with edges of 1 and a caption of 20 gives
    // 602 × 422.
    resize(record->pPage->width() + 2 * m_nEdgeWidth,
           record->pPage->height() + m_nCaptionHeight + 2 * m_nEdgeHeight);
    return TRUE;
}

void TStackedDialog::DestroyPages()
{
    std::list<TPageRecord> pages;
    pages.swap(m_pages); // a hook that closes a window again finds nothing left to destroy
    m_pCurrent = nullptr;
    for (TPageRecord& record : pages) {
        OnPageDestroying(record.nId, record.pPage);
        // Called while the page is still a whole object, because a virtual call made from the base
        // destructor would no longer reach a derived OnDestroy.
        record.pPage->DestroyWindow();
        delete record.pPage;
    }
}

void TStackedDialog::OnPageAdded(UINT, TCard*) {}
void TStackedDialog::OnPageDestroying(UINT, TCard*) {}
BOOL TStackedDialog::CanActivatePage(UINT, TCard*)
{
    return TRUE;
}
void TStackedDialog::OnPageChanged(UINT, TCard*, BOOL) {}

void TStackedDialog::WatchAncestors()
{
    // Runs again at each show or parent change, since the chain may differ by then. Qt moves a
    // filter that is already installed instead of adding it twice.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        w->installEventFilter(this);
}

bool TStackedDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        DestroyPages();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
        WatchAncestors();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool TStackedDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A filter sees the close before the window does, so the pages are gone when that window's
    // closeEvent runs.
    if (event->type() == QEvent::Close && watched->isWidgetType())
        DestroyPages();
    return QDialog::eventFilter(watched, event);
}

void TStackedDialog::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}
