/*
 * Hands a job to a second thread and spins a nested event loop in the caller until that thread
 * posts a quit to it. An application-wide event filter is in place for just that time.
 */
#include "shell/BusyWork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <atomic>
#include <thread>

namespace shell {
namespace {

// Swallows the user's input to one window (and every shortcut) while it is busy.
class InputBlocker : public QObject
{
public:
    explicit InputBlocker(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            // Qt offers input to the native QWindow object first. That is no QWidget, so it passes
            // here and is caught when it reaches the widget.
            auto* widget = qobject_cast<QWidget*>(object);
            return widget && widget->window() == m_window;
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
};

} // namespace

void RunWhileResponsive(QWidget* window, const std::function<void()>& work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        InputBlocker blocker(window);
        QEventLoop loop;
        std::atomic<bool> done{false};
        // Locals are captured by reference, so join() has to come before this block ends. `work`
        // runs off the user-interface thread and must not touch widgets.
        std::thread worker([&] {
            work();
            done = true;
            // Queued, so a quit posted between the test of `done` and exec() waits in the event
            // queue and still ends the loop.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        if (!done)
            loop.exec();
        worker.join(); // the work is done: this returns at once
    }
    QApplication::restoreOverrideCursor();
}

} // namespace shell
