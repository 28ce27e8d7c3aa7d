/*
 * Takes a page from creation to a one-time teardown. Create records the id, reparents the page,
 * hides it and leaves its result to OnInitDialog, which sets the scales. The close event and the
 * destructor both end in DestroyWindow, whose flag lets OnDestroy run only once.
 */
#include "shell/controls/TCard.h"
#include "platform/WidgetKeys.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>

TCard::TCard(QWidget* parent) : QDialog(parent, Qt::Widget)
{
    hide();
}

TCard::~TCard()
{
    DestroyWindow();
}

BOOL TCard::Create(UINT templateId, QWidget* parent)
{
    m_nTemplateId = templateId;
    setObjectName(QString::number(templateId));
    if (parent != parentWidget())
        setParent(parent, Qt::Widget);
    setVisible(false);
    return OnInitDialog();
}

BOOL TCard::OnInitDialog()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect r = s->geometry();
        // A 2560 × 1440 screen gives 1.333 for both scales; with no screen at all they stay 1.0.
        m_fScaleX = static_cast<float>(r.width() / 1920.0);
        m_fScaleY = static_cast<float>(r.height() / 1080.0);
    }
    return TRUE;
}

void TCard::OnSize(UINT, int, int) {}

void TCard::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    // Set before the hook runs, so an OnDestroy that leads back here returns at once.
    m_bDestroyed = true;
    OnDestroy();
}

void TCard::reject()
{
    if (isWindow())
        QDialog::reject();
}

void TCard::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

void TCard::closeEvent(QCloseEvent* event)
{
    DestroyWindow();
    QDialog::closeEvent(event);
}

void TCard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    OnSize(0, event->size().width(), event->size().height());
}
