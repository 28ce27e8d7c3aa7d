/*
 * Checks that a wait consumes an auto-reset event, that a manual-reset one stays set until Reset,
 * and that another thread can end a wait.
 */
#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::CEvent;

TEST(Event, AutoResetReleasesOneWaitThenBlocks)
{
    CEvent ev(false, false);
    EXPECT_EQ(ev.Wait(0), WAIT_TIMEOUT);
    ev.Set();
    EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(ev.Wait(10), WAIT_TIMEOUT);
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    CEvent ev(true, false);
    ev.Set();
    EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(ev.Wait(0), WAIT_OBJECT_0);
    ev.Reset();
    EXPECT_EQ(ev.Wait(5), WAIT_TIMEOUT);
}

TEST(Event, SetFromAnotherThreadWakesTimedWait)
{
    CEvent ev;
    std::thread t([&] {
        // The delay lets the wait normally start first; join must precede the thread's
        // destruction.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ev.Set();
    });
    EXPECT_EQ(ev.Wait(5000), WAIT_OBJECT_0);
    t.join();
}
