#include "thread/Thread.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <type_traits>

using threadlib::CThread;

namespace {

std::atomic<int> g_runs{0};

DWORD CountOnce(void*)
{
    ++g_runs;
    return 0;
}

// Runs until asked to quit, through the owner pattern: the routine gets the object itself.
DWORD PollQuit(void* param)
{
    auto* self = static_cast<CThread*>(param);
    auto* seen = static_cast<std::atomic<int>*>(self->GetCustomData());
    while (!self->IsQuit())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seen->store(1);
    return 0;
}

// Ignores the quit flag and takes a while: the owner must still wait for it.
DWORD SlowIgnoringQuit(void* param)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    static_cast<std::atomic<int>*>(param)->store(1);
    return 0;
}

std::string g_warnings;
void CaptureWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings += text.toStdString();
}

} // namespace

TEST(CThread, DefaultsAndAccessors)
{
    CThread t;
    EXPECT_EQ(t.IsQuit(), FALSE);
    EXPECT_EQ(t.GetCustomData(), nullptr);
    EXPECT_EQ(t.GetExitTimeOut(), 0xFFFFFFFFu);
    EXPECT_FALSE(t.HoldsThread());
    int x = 0;
    t.SetCustomData(&x);
    t.SetExitTimeOut(2000);
    t.SetQuit(TRUE);
    EXPECT_EQ(t.GetCustomData(), &x);
    EXPECT_EQ(t.GetExitTimeOut(), 2000u);
    EXPECT_EQ(t.IsQuit(), TRUE);
    EXPECT_FALSE(std::is_copy_constructible_v<CThread>);
    EXPECT_FALSE(std::is_copy_assignable_v<CThread>);
}

TEST(CThread, OwnerPatternStopsThroughQuitFlag)
{
    std::atomic<int> seen{0};
    auto* t = new CThread;
    t->SetQuit(0);
    t->SetCustomData(&seen);
    ASSERT_EQ(t->StartThread(PollQuit, 0, t), TRUE);
    t->SetQuit(1);
    delete t; // waits without limit for the routine
    EXPECT_EQ(seen.load(), 1);
}

TEST(CThread, SecondStartOnHeldThreadStartsNothing)
{
    g_runs = 0;
    CThread t;
    ASSERT_EQ(t.StartThread(CountOnce, 0, nullptr), TRUE);
    while (g_runs.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the routine has long returned
    t.SetQuit(TRUE);
    // The ended thread is still held until destruction: nothing new starts, the flag stays.
    EXPECT_EQ(t.StartThread(CountOnce, 0, nullptr), TRUE);
    EXPECT_EQ(t.IsQuit(), TRUE);
    EXPECT_TRUE(t.HoldsThread());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_runs.load(), 1);
}

TEST(CThread, StartClearsQuitAndNullRoutineFails)
{
    CThread t;
    t.SetQuit(TRUE);
    EXPECT_EQ(t.StartThread(nullptr, 0, nullptr), FALSE);
    EXPECT_EQ(t.IsQuit(), FALSE);
    EXPECT_FALSE(t.HoldsThread());
    // It may be called again after a failure.
    g_runs = 0;
    EXPECT_EQ(t.StartThread(CountOnce, 0, nullptr), TRUE);
}

TEST(CThread, DestroyingWithoutThreadReturnsAtOnce)
{
    auto* t = new CThread;
    t->SetExitTimeOut(0);
    delete t; // nothing to wait for; must not block or warn
    SUCCEED();
}

TEST(CThread, SuspendedRoutineRunsOnlyAfterResume)
{
    g_runs = 0;
    CThread t;
    ASSERT_EQ(t.StartThread(CountOnce, threadlib::CREATE_SUSPENDED, nullptr), TRUE);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(g_runs.load(), 0);
    EXPECT_EQ(t.ResumeThread(), TRUE);
    EXPECT_EQ(t.ResumeThread(), FALSE);
    while (g_runs.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(CThread, DestroyingSuspendedThreadRunsItWithQuitSet)
{
    std::atomic<int> seen{0};
    auto* t = new CThread;
    t->SetCustomData(&seen);
    ASSERT_EQ(t->StartThread(PollQuit, threadlib::CREATE_SUSPENDED, t), TRUE);
    delete t;
    EXPECT_EQ(seen.load(), 1);
}

// Where a finite time-out once killed the worker, the destructor now reports it late and keeps
// waiting; with the default time-out it waits silently.
TEST(CThread, LateWorkerIsWaitedForNeverKilled)
{
    struct Case
    {
        DWORD timeout;
        bool warns;
    };
    for (Case c : {Case{0, true}, Case{20, true}, Case{0xFFFFFFFFu, false}}) {
        SCOPED_TRACE(c.timeout);
        g_warnings.clear();
        auto old = qInstallMessageHandler(CaptureWarnings);
        std::atomic<int> finished{0};
        auto* t = new CThread;
        t->SetExitTimeOut(c.timeout);
        ASSERT_EQ(t->StartThread(SlowIgnoringQuit, 0, &finished), TRUE);
        delete t;
        qInstallMessageHandler(old);
        EXPECT_EQ(finished.load(), 1);
        EXPECT_EQ(!g_warnings.empty(), c.warns) << g_warnings;
    }
}
