#pragma once
// How long the user-interface thread stopped handling its events: the longest gap between the
// ticks of a timer on that thread while it runs.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class UiTickGap
{
public:
    explicit UiTickGap(int periodMs)
    {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] { Note(); });
        m_tick.setInterval(periodMs);
    }
    void Start() { m_tick.start(); }
    void Stop() { m_tick.stop(); }
    // Counts a stretch the timer could not see (a call that blocked before the first tick).
    void Include(qint64 ms) { m_worst = std::max(m_worst, ms); }
    qint64 Worst() const { return m_worst; }
    qint64 Now() const { return m_clock.elapsed(); }

private:
    void Note()
    {
        const qint64 now = m_clock.elapsed();
        if (m_last >= 0)
            m_worst = std::max(m_worst, now - m_last);
        m_last = now;
    }
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_worst = 0;
    qint64 m_last = -1;
};
