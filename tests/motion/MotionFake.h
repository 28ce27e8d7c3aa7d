#pragma once
// What the motion controller tests share: the drive link, a stepped clock for their monitor
// workers and the posted messages.
#include "motion/kovalin/MotionKit.h"
#include "params/kovalin/SysParam.h"
#include "support/FakeDriveLink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace motiontest {

using Write = testsupport::FakeDriveLink::Write;

// A ready drive whose writes map the registers they touch.
class FakeLink : public testsupport::FakeDriveLink
{
public:
    FakeLink()
    {
        SeedReadyDrive();
        MapOnWrite(true);
    }
};

// The monitor's 100 ms sleeps wait until the test advances the clock.
class StepClock
{
public:
    void Sleep(int ms, const std::atomic<bool>& quit)
    {
        std::unique_lock l(m_m);
        const long long until = m_now + ms;
        ++m_entered;
        const auto me = m_sleeping.insert(until);
        m_cv.notify_all();
        while (m_now < until && !quit.load())
            m_cv.wait_for(l, std::chrono::milliseconds(2));
        m_sleeping.erase(me);
        m_cv.notify_all();
    }
    void Advance(int ms)
    {
        {
            std::lock_guard g(m_m);
            m_now += ms;
        }
        m_cv.notify_all();
    }
    // Waits until the worker has gone to sleep `n` times in all.
    bool WaitSleeps(int n, int timeoutMs = 3000)
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return m_entered >= n; });
    }
    int Sleeps()
    {
        std::lock_guard g(m_m);
        return m_entered;
    }
    // Waits until `workers` threads sleep and none of them is due: everything the clock's time
    // asked for has been done.
    bool WaitIdle(size_t workers, int timeoutMs = 3000)
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, std::chrono::milliseconds(timeoutMs),
                             [&] { return m_sleeping.size() >= workers && *m_sleeping.begin() > m_now; });
    }
    long long Now()
    {
        std::lock_guard g(m_m);
        return m_now;
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    long long m_now = 0;
    int m_entered = 0;
    std::multiset<long long> m_sleeping; // the times the sleeping threads wait for
};

// Posted messages, collected from any thread.
class Posts
{
public:
    struct Message
    {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    void Post(UINT msg, WPARAM w, LPARAM l)
    {
        std::lock_guard g(m_m);
        m_posts.emplace_back(msg, w);
        m_messages.push_back({msg, w, l});
        m_cv.notify_all();
    }
    bool WaitFor(UINT msg, int timeoutMs = 3000)
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] {
            for (const auto& p : m_posts)
                if (p.first == msg)
                    return true;
            return false;
        });
    }
    std::vector<std::pair<UINT, WPARAM>> All()
    {
        std::lock_guard g(m_m);
        return m_posts;
    }
    // With their lParam.
    std::vector<Message> Messages()
    {
        std::lock_guard g(m_m);
        return m_messages;
    }
    // Waits until `count` messages `msg` were posted in all.
    bool WaitForCount(UINT msg, size_t count, int timeoutMs = 3000)
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] {
            size_t n = 0;
            for (const auto& p : m_posts)
                n += p.first == msg;
            return n >= count;
        });
    }
    void Clear()
    {
        std::lock_guard g(m_m);
        m_posts.clear();
        m_messages.clear();
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    std::vector<std::pair<UINT, WPARAM>> m_posts;
    std::vector<Message> m_messages;
};

// Advances the stepped clock until the monitor has posted more than `before` messages; the worker
// may be anywhere in its cycle when this starts.
inline bool CycleUntilPosted(StepClock& clock, Posts& posts, size_t before)
{
    for (int i = 0; i < 100 && posts.All().size() <= before; ++i) {
        clock.Advance(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return posts.All().size() > before;
}

inline kovalin::MotionEnv MakeEnv(FakeLink& link, StepClock& clock, Posts& posts,
                                  std::atomic<bool>& connected)
{
    kovalin::MotionEnv env;
    env.link = &link;
    env.sleep = [&clock](int ms, const std::atomic<bool>& quit) { clock.Sleep(ms, quit); };
    env.post = [&posts](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
    env.connected = [&connected] { return connected.load(); };
    // The program's settings object as the code resolver and flags, as the windows hand them on.
    kovalin::CSysParam& sys = kovalin::GetSysParam();
    env.codes = &sys;
    env.currentLoopTuning = &sys.m_bCurrentLoopTuning;
    return env;
}

} // namespace motiontest
