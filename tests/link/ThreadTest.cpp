#include "link/kovalin/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using kovalin::CThread;

TEST(KovalinThread, NeverStartedObjectIsHarmless)
{
    auto* t = new CThread;
    EXPECT_EQ(t->KillThread(), FALSE);
    EXPECT_EQ(t->IsQuit(), FALSE);
    EXPECT_EQ(t->GetExitTimeOut(), INFINITE);
    EXPECT_EQ(t->GetCustomData(), nullptr);
    delete t;
}

TEST(KovalinThread, RoutineSeesItsObjectAndStopsOnQuit)
{
    std::atomic<int> loops{0};
    int owner = 0;
    auto* t = new CThread;
    t->SetCustomData(&owner);
    t->SetExitTimeOut(2000);
    ASSERT_TRUE(t->StartThread(
        [&](void* arg) -> DWORD {
            auto* self = static_cast<CThread*>(arg);
            if (self->GetCustomData() != &owner)
                return 1;
            while (!self->IsQuit()) {
                ++loops;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return 7;
        },
        0, t));
    while (loops.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(t->KillThread(), TRUE);
    EXPECT_EQ(t->IsRunning(), FALSE);
    EXPECT_EQ(t->GetExitCode(), 7u);
    EXPECT_EQ(t->KillThread(), FALSE);
    delete t;
}

TEST(KovalinThread, DeletingALateWorkerWaitsForItInsteadOfKillingIt)
{
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
    auto* t = new CThread;
    t->SetExitTimeOut(20);
    ASSERT_TRUE(t->StartThread(
        [&](void*) -> DWORD {
            while (!release.load()) // ignores the quit flag
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended.store(true);
            return 0;
        },
        0, nullptr));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        release.store(true);
    });
    delete t;
    EXPECT_TRUE(ended.load());
    releaser.join();
}

TEST(KovalinThread, RoutineEndingByItselfLeavesTheObjectReusable)
{
    CThread t;
    ASSERT_TRUE(t.StartThread([](void*) -> DWORD { return 3; }, 0, nullptr));
    while (t.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(t.GetExitCode(), 3u);
    t.SetQuit(TRUE);
    ASSERT_TRUE(t.StartThread([](void*) -> DWORD { return 4; }, 0, nullptr));
    EXPECT_EQ(t.IsQuit(), FALSE); // a start clears the flag
    EXPECT_EQ(t.KillThread(), TRUE);
    EXPECT_EQ(t.GetExitCode(), 4u);
}
