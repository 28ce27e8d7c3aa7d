/*
 * Draws the gauge, the lamp and the busy bar with plain widgets and timers. The setters of the
 * gauge and the lamp store state and ask for a repaint, the timers change only what is shown, and
 * the paint handlers derive the whole picture from that state. The gauge keeps the value asked for
 * apart from the one its pointer shows, which is what lets the pointer travel.
 */
#include "identify/kovalin/IdentifyWidgets.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace kovalin {

CLevelGauge::CLevelGauge(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 120);
    m_anim.setInterval(15);
    // The position follows the elapsed time, not the number of ticks, so late ticks do not stretch
    // the movement. From 0 to 80 over 500 ms, a tick at 125 ms gives f = 0.25 and shows 20.
    connect(&m_anim, &QTimer::timeout, this, [this] {
        const double f = std::min(1.0, m_clock.elapsed() / static_cast<double>(std::max(m_animMs, 1)));
        m_shown = m_from + (m_target - m_from) * f;
        if (f >= 1.0)
            m_anim.stop();
        update();
    });
}

void CLevelGauge::SetScale(double min, double max, double startDeg, double sweepDeg, double minorStep,
                           double majorStep)
{
    m_min = min;
    // Keeps the range above zero: paintEvent divides by it, and std::clamp in SetValue needs min
    // <= max.
    m_max = max > min ? max : min + 1;
    m_start = startDeg;
    m_sweep = sweepDeg;
    m_minor = minorStep;
    m_major = majorStep;
    update();
}

void CLevelGauge::SetValue(double value, int animateMs)
{
    m_target = std::clamp(value, m_min, m_max);
    m_anim.stop();
    if (animateMs > 0) {
        // Starts from where the pointer stands now, so a new value during a movement carries on
        // without a jump.
        m_from = m_shown;
        m_animMs = animateMs;
        m_clock.start();
        m_anim.start();
    } else {
        m_shown = m_target;
        update();
    }
}

void CLevelGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool full = m_sweep >= 359.0;
    // A partial arc leaves the lower part of its circle empty, so the circle may be larger than
    // the height. At 160 x 120 the side is min(160, 156) = 156, the radius 72 and the centre at y
    // = 80.
    const double side = std::min(width(), full ? height() : static_cast<int>(height() * 1.3));
    const double r = side / 2.0 - 6;
    const QPointF c(width() / 2.0, full ? height() / 2.0 : r + 8);
    // Maps a value to an angle in radians. With the default scale 0 is at 165 degrees, 49.5 at 90
    // (straight up) and 99 at 15.
    const auto at = [&](double value) {
        return (m_start - (value - m_min) / (m_max - m_min) * m_sweep) * std::numbers::pi / 180.0;
    };
    // The sine is subtracted because y grows downwards on the screen.
    const auto point = [&](double angle, double radius) {
        return QPointF(c.x() + radius * std::cos(angle), c.y() - radius * std::sin(angle));
    };
    // the band over the whole range
    QPen band(QColor(100, 149, 237), 6);
    band.setCapStyle(Qt::FlatCap);
    p.setPen(band);
    const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt counts arcs in sixteenths of a degree and counter-clockwise, hence the factor 16 and the
    // negative sweep.
    p.drawArc(arc, static_cast<int>(m_start * 16), static_cast<int>(-m_sweep * 16));
    // ticks and labels
    p.setPen(QPen(palette().windowText().color(), 1));
    // The small addend saves the last tick from rounding: 0.3 / 0.1 comes out just below 3 and
    // would be floored to 2.
    const int minorCount = m_minor > 0 ? static_cast<int>(std::floor((m_max - m_min) / m_minor + 1e-9)) : 0;
    for (int i = 0; i <= minorCount; ++i) {
        const double v = m_min + i * m_minor;
        // The nudge does the same for a value just under a multiple of the major step, whose
        // remainder would otherwise be nearly the whole step.
        const bool major = m_major > 0 && std::fmod(v - m_min + 1e-9, m_major) < 1e-6;
        const double a = at(v);
        p.drawLine(point(a, r - 5), point(a, r - (major ? 14 : 9)));
        // On a full circle the maximum falls on the place of the minimum, so its label would be
        // drawn over the first one.
        if (major && !(full && v >= m_max)) {
            const QPointF t = point(a, r - 26);
            p.drawText(QRectF(t.x() - 20, t.y() - 8, 40, 16), Qt::AlignCenter, QString::number(v));
        }
    }
    // pointer
    const double a = at(m_shown);
    p.setPen(QPen(QColor(220, 20, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, point(a, r - 16));
    p.setBrush(palette().windowText());
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 5, 5);
    p.setPen(palette().windowText().color());
    // The number is the target, so it shows the final value while the pointer is still moving.
    p.drawText(QRectF(c.x() - 40, c.y() + 8, 80, 18), Qt::AlignCenter,
               QString::number(std::lround(m_target)));
}

CStateLamp::CStateLamp(QWidget* parent) : QWidget(parent)
{
    setFixedSize(25, 25);
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_dark = !m_dark;
        update();
    });
}

void CStateLamp::SetState(CCurrentLoopTune::Lamp state)
{
    m_state = state;
    // Every state starts lit; without this a lamp stopped in its dark half would stay dark.
    m_dark = false;
    if (state == CCurrentLoopTune::Lamp::Running)
        m_blink.start();
    else
        m_blink.stop();
    update();
}

void CStateLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor inner(255, 255, 224), outer(255, 140, 0), frame(255, 69, 0); // LightYellow, DarkOrange, OrangeRed
    // Success and Failure replace the orange; the remaining states share it, and Running stands
    // out by blinking.
    if (m_state == CCurrentLoopTune::Lamp::Success)
        outer = frame = QColor(0, 100, 0);
    else if (m_state == CCurrentLoopTune::Lamp::Failure)
        outer = frame = QColor(139, 0, 0);
    if (m_dark)
        inner = outer.darker(150);
    // The inset keeps the 2 pixel outline inside the widget, where it would otherwise be cut off.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setBrush(g);
    p.setPen(QPen(frame, 2));
    p.drawEllipse(r);
}

QProgressBar* MakeBusyIndicator(QWidget* parent)
{
    auto* busy = new QProgressBar(parent);
    SetDlgCtrlID(busy, 6515);
    busy->setRange(0, 1);
    busy->setValue(0);
    busy->setTextVisible(false);
    busy->setFixedSize(240, 16);
    return busy;
}

// The range 0..1 with value 0 is the bar at rest, empty and without movement.
void SetBusy(QProgressBar* busy, bool on)
{
    busy->setRange(0, on ? 0 : 1); // an empty range runs the bar's own animation
    busy->setValue(0);
}

} // namespace kovalin
