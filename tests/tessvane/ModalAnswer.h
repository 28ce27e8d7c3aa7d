#pragma once
// Answers the modal dialogs a test's call brings up: while it lives, every modal dialog named
// `name` that comes up is handed to `answer`, which should close it.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace tvtest {

class ModalAnswer
{
public:
    ModalAnswer(const QString& name, std::function<void(QDialog*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, name] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != name || dialog == m_last)
                return;
            m_last = dialog;
            ++m_count;
            m_answer(dialog);
        });
        m_timer.start(10);
    }
    int Count() const { return m_count; }

private:
    std::function<void(QDialog*)> m_answer;
    QTimer m_timer;
    QPointer<QDialog> m_last;
    int m_count = 0;
};

} // namespace tvtest
