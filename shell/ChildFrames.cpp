/*
 * Keeps a guarded pointer and an opening number for each kind: Add fills both, the child's
 * destruction reports the number to the frame, and Forget compares it before letting go.
 */
#include "shell/ChildFrames.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {

QMdiSubWindow* CChildFrames::Add(size_t kind, QMdiArea* mdi, QWidget* view, const QString& title,
                                 platform::HWND frame, UINT closed)
{
    QMdiSubWindow* child = mdi->addSubWindow(view);
    // Without this a close would only hide the child, and destroyed would not fire.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(title);
    // By handle: a child destroyed with the frame finds no receiver and sends nothing. A closed
    // child is deleted later: it names its opening.
    const WPARAM serial = ++m_next;
    m_serials[kind] = serial;
    QObject::connect(child, &QObject::destroyed,
                     [frame, closed, serial] { platform::SendMessage(frame, closed, serial, 0); });
    m_children[kind] = child;
    return child;
}

void CChildFrames::Forget(size_t kind, WPARAM opening)
{
    // If opening 3 is closed and 4 replaces it before message 3 arrives, 3 differs from 4 and the
    // new child stays held. Add numbers from 1, which leaves 0 free.
    if (opening == 0 || m_serials[kind] == opening)
        m_children[kind] = nullptr;
}

void CChildFrames::FitNormal(const QRect& client, QSize shrink) const
{
    for (const QPointer<QMdiSubWindow>& child : m_children) {
        if (child && !child->isMaximized()) {
            child->setGeometry(0, 0, client.width() - shrink.width(), client.height() - shrink.height());
            child->update();
        }
    }
}

void CChildFrames::CloseAll()
{
    for (QPointer<QMdiSubWindow>& child : m_children) {
        if (child) {
            QMdiSubWindow* window = child;
            // Let go first, so code that runs during close() finds no child here.
            child = nullptr;
            window->close();
        }
    }
}

void CChildFrames::DeleteAll()
{
    for (QPointer<QMdiSubWindow>& child : m_children)
        delete child;
}

} // namespace shell
