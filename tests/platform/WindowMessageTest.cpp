/*
 * Checks that messages, posted calls and sends aimed at a window handle run on the thread that
 * owns the receiver. Workers hold the handle, and a Recorder on the test's thread notes the
 * thread, message number and parameter sum of what reaches it. Posted work waits in the receiver's
 * event queue until the test pumps events, so a worker that only posts can be joined first. A send
 * from a worker blocks until the receiver has answered, so there the pumping must come before the
 * join. The tests share one application object, obtained before a receiver is made.
 */
#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

QCoreApplication* App()
{
    // QCoreApplication keeps references to argc and argv, so they are static and outlive the call.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so an existing one is reused; one made here is
    // never deleted.
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return app;
}

class Recorder : public QObject, public platform::MessageReceiver
{
public:
    Recorder() : platform::MessageReceiver(this) {}
    LRESULT OnMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        threads.push_back(QThread::currentThread());
        msgs.push_back(msg);
        // The sum shows that both parameters arrived: w = 7 with l = 1 is stored as 8.
        params.push_back(static_cast<long>(w) + l);
        return static_cast<LRESULT>(w * 2);
    }
    std::vector<QThread*> threads;
    std::vector<UINT> msgs;
    std::vector<long> params;
};

// Returns without a sign when the time runs out, so the caller must check the awaited state
// itself.
void PumpUntil(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(WindowMessage, PostFromWorkerArrivesOnReceiverThreadInOrder)
{
    App();
    Recorder r;
    const platform::HWND h = r.GetSafeHwnd();
    std::thread worker([h] {
        for (UINT i = 0; i < 100; ++i)
            EXPECT_TRUE(platform::PostMessage(h, platform::WM_USER + i, i, 1));
    });
    worker.join();
    PumpUntil([&] { return r.msgs.size() == 100; });
    ASSERT_EQ(r.msgs.size(), 100u);
    for (UINT i = 0; i < 100; ++i) {
        EXPECT_EQ(r.msgs[i], platform::WM_USER + i);
        EXPECT_EQ(r.params[i], static_cast<long>(i) + 1);
        EXPECT_EQ(r.threads[i], QThread::currentThread());
    }
}

TEST(WindowMessage, PostedCallsRunOnTheReceiverThreadInOrderWithMessages)
{
    App();
    Recorder r;
    const platform::HWND h = r.GetSafeHwnd();
    std::vector<int> payload; // written by the worker before posting, read by the call
    std::thread worker([&r, &payload, h] {
        payload = {1, 2, 3};
        EXPECT_TRUE(platform::PostMessage(h, platform::WM_USER));
        // The lambda copies the payload while being built, and its size, 3, lands in msgs between
        // the two messages, which makes the order of call and messages visible.
        EXPECT_TRUE(platform::PostCall(h, [&r, copy = payload] {
            r.threads.push_back(QThread::currentThread());
            r.msgs.push_back(UINT(copy.size()));
        }));
        EXPECT_TRUE(platform::PostMessage(h, platform::WM_USER + 1));
    });
    worker.join();
    PumpUntil([&] { return r.msgs.size() == 3; });
    EXPECT_EQ(r.msgs, (std::vector<UINT>{platform::WM_USER, 3, platform::WM_USER + 1}));
    for (QThread* t : r.threads)
        EXPECT_EQ(t, QThread::currentThread());
    // A gone receiver: the queued call is dropped unrun, a later one refused.
    auto gone = std::make_unique<Recorder>();
    const platform::HWND g = gone->GetSafeHwnd();
    bool ran = false;
    EXPECT_TRUE(platform::PostCall(g, [&ran] { ran = true; }));
    gone.reset();
    EXPECT_FALSE(platform::PostCall(g, [&ran] { ran = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(WindowMessage, PostToDestroyedReceiverIsHarmless)
{
    App();
    auto r = std::make_unique<Recorder>();
    const platform::HWND h = r->GetSafeHwnd();
    EXPECT_TRUE(platform::PostMessage(h, 1025)); // queued, never delivered
    EXPECT_TRUE(platform::IsWindow(h));
    r.reset();
    EXPECT_FALSE(platform::IsWindow(h));
    std::thread worker([h] {
        EXPECT_FALSE(platform::PostMessage(h, 1025));
        // The refused send returns 0; a live Recorder would have answered 4 * 2 = 8.
        EXPECT_EQ(platform::SendMessage(h, 1025, 4), 0);
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::PostMessage(static_cast<platform::HWND>(0), 1));
}

TEST(WindowMessage, SendFromWorkerRunsOnReceiverThreadAndReturnsResult)
{
    App();
    Recorder r;
    const platform::HWND h = r.GetSafeHwnd();
    LRESULT got = -1;
    std::thread worker([&] { got = platform::SendMessage(h, 1124, 21); });
    // Joining first would hang: the worker waits inside SendMessage until this thread runs the
    // handler, which returns 21 * 2 = 42.
    PumpUntil([&] { return !r.msgs.empty(); });
    worker.join();
    EXPECT_EQ(got, 42);
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_EQ(r.threads[0], QThread::currentThread());
    // Same thread: direct call.
    EXPECT_EQ(platform::SendMessage(&r, 1, 5), 10);
}
