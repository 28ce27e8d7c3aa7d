#pragma once
// The host of setting pages: pages are added once, one is shown at a time, and all are destroyed
// together. Closing the host, or any window above it, destroys the pages then and there, so their
// workers are joined before the caller goes on (a database switch reloads with none alive).
#include "platform/WinTypes.h"

#include <QDialog>

#include <list>

class TCard;
class TStackedDialog;

struct TPageRecord
{
    TStackedDialog* pHost = nullptr;
    UINT nId = 0;
    TCard* pPage = nullptr;
};

class TStackedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TStackedDialog(QWidget* parent = nullptr);
    ~TStackedDialog() override;

    // Creates the page's window as a child; null (and the page deleted) when that fails. The
    // first page becomes the current one.
    TCard* AddPage(UINT id, TCard* page);
    BOOL SetActivePage(TCard* page);
    BOOL SetActivePage(UINT id);
    TCard* GetActivePage() const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    TCard* GetPage(UINT id) const;

    // For each page in order: OnPageDestroying, the page's own OnDestroy, then the page is deleted.
    // A derived host whose OnPageDestroying matters calls this in its own destructor.
    void DestroyPages();

    virtual void OnPageAdded(UINT id, TCard* page);
    virtual void OnPageDestroying(UINT id, TCard* page);
    virtual BOOL CanActivatePage(UINT id, TCard* page);
    virtual void OnPageChanged(UINT id, TCard* page, BOOL activated);

    int m_nEdgeWidth = 0;
    int m_nEdgeHeight = 0;
    int m_nCaptionHeight = 0;

public slots:
    void accept() override {}
    void reject() override {}

protected:
    BOOL ActivatePage(TPageRecord* record);
    // Where pages are put (the host itself unless a derived host scrolls them).
    virtual QWidget* PageParent() { return this; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    std::list<TPageRecord> m_pages;
    TPageRecord* m_pCurrent = nullptr;

private:
    void WatchAncestors();
};
