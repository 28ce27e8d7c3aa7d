// Questions asked on a worker thread through the widget prompts.
#include "platform/WidgetPrompt.h"
#include "platform/QtTranslations.h"
#include "platform/Sync.h"
#include "platform/UserPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

class WidgetPromptTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { platform::InstallWidgetPromptHandler(); }

    // The box a worker asks for is built and shown by the user-interface thread; the worker gets
    // the button the user pressed.
    void workerQuestionIsShownOnTheUiThread()
    {
        std::atomic<int> answer{0};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            answer = platform::MessageBox(nullptr, QStringLiteral("worker asks"), QString(), MB_YESNO);
            done = true;
        });
        // The box runs its own event loop: a timer finds it there and answers it.
        QThread* boxThread = nullptr;
        QString text;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxThread = box->thread();
                text = box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        watch.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
        worker.join();
        QCOMPARE(text, QStringLiteral("worker asks"));
        QCOMPARE(boxThread, QApplication::instance()->thread());
        QCOMPARE(answer.load(), IDNO);
    }

    // The user-interface thread waits for the worker (a join, or a lock the worker holds) while
    // the worker asks: the worker gets the default answer at once and no box is shown.
    void uiThreadWaitingForTheWorkerGetsNoDeadlock()
    {
        bool shown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = true;
                box->button(QMessageBox::No)->click();
            }
        });
        watch.start(5);

        std::atomic<int> answer{0};
        {
            std::thread worker([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                answer =
                    platform::MessageBox(nullptr, QStringLiteral("asked during a join"), QString(), MB_YESNO);
            });
            platform::CUiWaitScope waiting;
            worker.join();
        }
        QCOMPARE(answer.load(), IDYES);

        platform::CCriticalSection bus;
        std::atomic<bool> holding{false};
        std::thread holder([&] {
            platform::CSingleLock lock(bus);
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            answer =
                platform::MessageBox(nullptr, QStringLiteral("asked under the lock"), QString(), MB_OKCANCEL);
        });
        while (!holding)
            std::this_thread::yield();
        {
            const auto t0 = std::chrono::steady_clock::now();
            platform::CSingleLock lock(bus); // contended on the user-interface thread
            QVERIFY(std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5));
        }
        holder.join();
        QCOMPARE(answer.load(), IDOK);
        QTest::qWait(30);
        QVERIFY(!shown);
    }

    // A Chinese program's boxes carry Qt's Chinese button texts; back in English they are Qt's own.
    void buttonsSpeakTheProgramsLanguage()
    {
        QString seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->button(QMessageBox::Yes)->text() + u'|' + box->button(QMessageBox::No)->text();
                box->button(QMessageBox::No)->click();
            }
        });
        watch.start(5);
        QVERIFY(platform::InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
        platform::MessageBox(nullptr, QStringLiteral("中文"), QString(), MB_YESNO);
        QCOMPARE(seen.remove(u'&'), QStringLiteral("是(Y)|否(N)"));
        QVERIFY(!platform::InstallQtTranslations(QLocale(QLocale::English)));
        platform::MessageBox(nullptr, QStringLiteral("English"), QString(), MB_YESNO);
        QCOMPARE(seen.remove(u'&'), QStringLiteral("Yes|No"));
    }
};

QTEST_MAIN(WidgetPromptTest)
#include "WidgetPromptTest.moc"
