#pragma once
// The child frames of a main frame, one of each kind at most: a view in an MDI sub-window that
// deletes itself when closed and then tells the frame by a numbered message whose wParam names
// its opening, so that a closed child never clears a successor of its kind.
#include "platform/WindowMessage.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class QMdiArea;
class QWidget;

namespace shell {

class CChildFrames
{
public:
    explicit CChildFrames(size_t kinds) : m_children(kinds), m_serials(kinds, 0) {}

    QMdiSubWindow* At(size_t kind) const { return m_children[kind]; }
    // Adds `view` to `mdi` as the child of the kind; when it goes, `closed` is sent to `frame`.
    QMdiSubWindow* Add(size_t kind, QMdiArea* mdi, QWidget* view, const QString& title, platform::HWND frame,
                       UINT closed);
    // The child's message arrived: the held child of that opening (any, for 0) is let go.
    void Forget(size_t kind, WPARAM opening);
    // Deletes the child of the kind (its message lets it go).
    void Delete(size_t kind) { delete m_children[kind]; }
    // Lets go of a child without waiting for its message.
    void Drop(size_t kind) { m_children[kind] = nullptr; }
    // Each child in its normal state takes the client area less `shrink` from (0, 0).
    void FitNormal(const QRect& client, QSize shrink) const;
    // Closes (or deletes) every child.
    void CloseAll();
    void DeleteAll();

private:
    std::vector<QPointer<QMdiSubWindow>> m_children;
    std::vector<WPARAM> m_serials;
    WPARAM m_next = 0;
};

} // namespace shell
