#pragma once
// Small drawn controls of the identification windows: a circular gauge with a pointer, the state
// lamp of the current-loop tuning and the busy indicator of a running procedure.
#include "identify/kovalin/CurrentLoopTune.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace kovalin {

// A scale from `min` to `max` on an arc from `startDeg` turning clockwise by `sweepDeg` (degrees
// counter-clockwise from 3 o'clock), minor and major ticks, one band over the whole range, and a
// pointer.
class CLevelGauge : public QWidget
{
    Q_OBJECT
public:
    explicit CLevelGauge(QWidget* parent = nullptr);
    void SetScale(double min, double max, double startDeg, double sweepDeg, double minorStep,
                  double majorStep);
    // Moves the pointer, over `animateMs` when it is above 0.
    void SetValue(double value, int animateMs = 0);
    double Value() const { return m_target; }
    QSize sizeHint() const override { return {200, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_min = 0, m_max = 99, m_start = 165, m_sweep = 150, m_minor = 1, m_major = 25;
    double m_shown = 0, m_target = 0, m_from = 0;
    int m_animMs = 0;
    QTimer m_anim;
    QElapsedTimer m_clock;
};

// A 25 × 25 round lamp in the colours of a tuning state; blinks with a period of 1000 ms.
class CStateLamp : public QWidget
{
    Q_OBJECT
public:
    explicit CStateLamp(QWidget* parent = nullptr);
    void SetState(CCurrentLoopTune::Lamp state);
    CCurrentLoopTune::Lamp State() const { return m_state; }
    bool IsBlinking() const { return m_blink.isActive(); }
    QSize sizeHint() const override { return {25, 25}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CCurrentLoopTune::Lamp m_state = CCurrentLoopTune::Lamp::Idle;
    QTimer m_blink;
    bool m_dark = false;
};

// The busy indicator of a running procedure (control 6515).
QProgressBar* MakeBusyIndicator(QWidget* parent);
void SetBusy(QProgressBar* busy, bool on);

} // namespace kovalin
