#pragma once
// A setting page: a child dialog made once from its template id and then only hidden and shown by
// its host. Enter and Escape never close it. A page that runs workers stops and joins them in
// OnDestroy, which runs once, when its window (or its host's) closes or is destroyed, whichever
// comes first, and before any part of the page is gone.
#include "platform/WinTypes.h"

#include <QDialog>

class TCard : public QDialog
{
    Q_OBJECT
public:
    explicit TCard(QWidget* parent = nullptr);
    ~TCard() override;

    // Makes the page a child of parent under its template id and initialises it; FALSE when
    // OnInitDialog refuses (the window then stays hidden and unusable).
    virtual BOOL Create(UINT templateId, QWidget* parent);
    // Sets the layout scales; pages lay out their controls here. FALSE fails Create.
    virtual BOOL OnInitDialog();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnDestroy() {}
    // Runs OnDestroy once.
    void DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }
    UINT GetTemplateId() const { return m_nTemplateId; }

    // Screen size over the 1920 × 1080 design size.
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;

public slots:
    void accept() override {}
    // A page inside its host never closes by itself; a card shown as a window of its own closes
    // as a dialog does (its title-bar close).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UINT m_nTemplateId = 0;
    bool m_bDestroyed = false;
};
