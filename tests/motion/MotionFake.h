#pragma once
// A fake drive link for the motion controllers (a register map with an ordered log of writes, a
// switch that makes every request fail) and a stepped clock for their monitor workers.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/MotionKit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace motiontest {

using Write = std::pair<UINT, UINT>; // register, value

class FakeLink : public kovalin::CInterfaceModbusRtu
{
public:
    FakeLink()
    {
        regs[0x2028] = 0x1000; // ready
        regs[0x2002] = 0;
        regs[0x0011] = 3000;
    }
    BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int) override
    {
        std::lock_guard g(m);
        if (dead || failWrite == reg)
            return FALSE;
        log.emplace_back(reg, value);
        regs[reg] = lowWordFirst ? value & 0xFFFF : value >> 16;
        regs[reg + 1] = lowWordFirst ? value >> 16 : value & 0xFFFF;
        return TRUE;
    }
    BOOL WriteReg16(UINT reg, UINT value, int) override
    {
        std::lock_guard g(m);
        if (dead || failWrite == reg)
            return FALSE;
        log.emplace_back(reg, value & 0xFFFF);
        regs[reg] = value & 0xFFFF;
        return TRUE;
    }
    BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int) override
    {
        std::lock_guard g(m);
        auto a = regs.find(reg), b = regs.find(reg + 1);
        if (dead || a == regs.end() || b == regs.end())
            return FALSE;
        *value = lowWordFirst ? (b->second << 16 | a->second) : (a->second << 16 | b->second);
        return TRUE;
    }
    BOOL ReadReg16(UINT reg, UINT* value, int) override
    {
        std::lock_guard g(m);
        auto it = regs.find(reg);
        if (dead || it == regs.end())
            return FALSE;
        *value = it->second;
        return TRUE;
    }
    BOOL ReadScopeBlock(WORD, BYTE*) override { return FALSE; }
    BOOL IsLinearMotor() override { return FALSE; }
    BOOL CheckPoleIdentify() override { return poleAnswer; }

    void Set(UINT reg, UINT value)
    {
        std::lock_guard g(m);
        regs[reg] = value;
    }
    void Set32(UINT reg, UINT value)
    {
        std::lock_guard g(m);
        regs[reg] = value & 0xFFFF;
        regs[reg + 1] = value >> 16;
    }
    std::vector<Write> Log()
    {
        std::lock_guard g(m);
        return log;
    }
    void ClearLog()
    {
        std::lock_guard g(m);
        log.clear();
    }
    int Count(UINT reg, UINT value)
    {
        int n = 0;
        for (const auto& w : Log())
            n += w == Write{reg, value};
        return n;
    }
    void SetDead(bool d)
    {
        std::lock_guard g(m);
        dead = d;
    }

    std::mutex m;
    std::map<UINT, UINT> regs;
    std::vector<Write> log;
    bool dead = false;
    // Set by the test while a monitor worker runs.
    std::atomic<UINT> failWrite{0xFFFFFFFF};
    std::atomic<BOOL> poleAnswer{0};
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
        m_cv.notify_all();
        while (m_now < until && !quit.load())
            m_cv.wait_for(l, std::chrono::milliseconds(2));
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

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    long long m_now = 0;
    int m_entered = 0;
};

// Posted messages, collected from any thread.
class Posts
{
public:
    void Post(UINT msg, WPARAM w, LPARAM)
    {
        std::lock_guard g(m_m);
        m_posts.emplace_back(msg, w);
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

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    std::vector<std::pair<UINT, WPARAM>> m_posts;
};

inline kovalin::MotionEnv MakeEnv(FakeLink& link, StepClock& clock, Posts& posts,
                                  std::atomic<bool>& connected)
{
    kovalin::MotionEnv env;
    env.link = &link;
    env.sleep = [&clock](int ms, const std::atomic<bool>& quit) { clock.Sleep(ms, quit); };
    env.post = [&posts](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
    env.connected = [&connected] { return connected.load(); };
    return env;
}

} // namespace motiontest
