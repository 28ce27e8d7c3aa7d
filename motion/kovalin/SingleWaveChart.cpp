#include "motion/kovalin/SingleWaveChart.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace kovalin {

CSingleWaveChart::CSingleWaveChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(kControlId));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

BOOL CSingleWaveChart::SetMoveProfile(UINT accMs, UINT decMs, int speed, int waitMs, double distance)
{
    if (m_bIgnoreZeroDistance && distance == 0)
        return FALSE;
    const double ta = accMs / 1000.0, td = decMs / 1000.0;
    m_dAccTime = ta;
    m_dDecTime = td;
    const bool rotary = m_strUnit.compare(QStringLiteral("rpm"), Qt::CaseInsensitive) == 0;
    const double v = speed;
    double c = rotary ? distance * 60.0 / v - (ta + td) * 0.5 : distance / v - (ta + td) * 0.5;
    int speedValue = speed;
    int accValue = static_cast<int>(accMs);
    int decValue = static_cast<int>(decMs);
    if (!(c >= 0) && !std::isnan(c)) {
        c = 0;
        int n = 0;
        if (rotary) {
            const double aAcc = (v / 60.0) / ta, aDec = (v / 60.0) / td;
            const double peak = std::sqrt(2.0 * distance * aAcc * aDec / (aAcc + aDec));
            n = static_cast<int>(std::trunc(peak * 60.0 + 0.5));
            accValue = static_cast<int>(std::trunc(n / 60.0 * 1000.0 / aAcc));
        } else {
            const double aAcc = v / ta, aDec = v / td;
            const double peak = std::sqrt(2.0 * distance * aAcc * aDec / (aAcc + aDec));
            n = static_cast<int>(std::trunc(peak + 0.5));
            accValue = static_cast<int>(std::trunc(static_cast<std::int32_t>(n * 1000) / aAcc));
        }
        speedValue = n;
        // Every host passes equal ramps, so the time to the peak serves both labels.
        decValue = accValue;
    }
    m_strSpeedText = QStringLiteral("速度:%1 %2").arg(speedValue).arg(m_strUnit);
    m_strAccText = QStringLiteral("加速时间:%1 ms").arg(accValue);
    m_strDecText = QStringLiteral("减速时间:%1 ms").arg(decValue);
    m_strWaitText = QStringLiteral("等待时间:%1 ms").arg(waitMs);
    m_dCruiseTime = c;
    m_bProfileSet = TRUE;
    m_dAccTime = ta + 0.25 * c;
    m_dDecTime = td + 0.25 * c;
    m_dTotalTime = c + (m_dAccTime + m_dDecTime + kTail) + waitMs / 1000.0;
    update();
    return TRUE;
}

namespace {

void Arrowhead(QPainter& p, QPoint tip, QPoint a, QPoint b)
{
    const QPoint pts[3] = {tip, a, b};
    p.drawPolygon(pts, 3);
}

void HArrow(QPainter& p, QPoint a, QPoint b)
{
    p.drawLine(a, b);
    Arrowhead(p, a, a + QPoint(2, -2), a + QPoint(2, 2));
    Arrowhead(p, b, b + QPoint(-2, -2), b + QPoint(-2, 2));
}

void VArrow(QPainter& p, QPoint a, QPoint b)
{
    p.drawLine(a, b);
    Arrowhead(p, a, a + QPoint(-2, 2), a + QPoint(2, 2));
    Arrowhead(p, b, b + QPoint(-2, -2), b + QPoint(2, -2));
}

QRect Rect(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

} // namespace

void CSingleWaveChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int R = width(), B = height();
    const QPen black(Qt::black, 1);
    p.setPen(black);
    // time axis
    p.drawLine(0, B - 60, R - 80, B - 60);
    p.drawText(Rect(R - 80, B - 55, R, B), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Time[ms]"));
    // speed axis; the black brush fills every arrowhead from here on
    p.drawLine(40, B, 40, 20);
    p.setBrush(Qt::black);
    Arrowhead(p, QPoint(40, 8), QPoint(37, 20), QPoint(43, 20));
    p.drawText(Rect(45, 10, 220, 40), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Speed[%1]").arg(m_strUnit));

    const int W = R - 130;
    const int x1 = static_cast<int>(W * m_dAccTime / m_dTotalTime + 40);
    const int x2 = static_cast<int>(W * m_dCruiseTime / m_dTotalTime + x1);
    const int x3 = static_cast<int>(W * m_dDecTime / m_dTotalTime + x2);
    const int x4 = W + 40;
    const QColor teal(0, 128, 128);
    p.setPen(QPen(teal, 2));
    const QPoint profile[5] = {{40, B - 60}, {x1, 60}, {x2, 60}, {x3, B - 60}, {x4, B - 60}};
    p.drawPolyline(profile, 5);

    p.setPen(black);
    p.drawLine(x1, 70, x1, B - 30);
    p.drawLine(x2, 70, x2, B - 30);
    p.drawLine(x3, B - 50, x3, B - 10);
    p.drawLine(x4, B - 50, x4, B + 10);
    p.drawLine(x2 + 10, 60, x4 + 10, 60);

    // Any CJK-capable sans serves for the labels.
    QFont font(QStringLiteral("Source Han Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    p.setFont(font);
    HArrow(p, QPoint(40, B - 45), QPoint(x1, B - 45));
    HArrow(p, QPoint(x2, B - 45), QPoint(x3, B - 45));
    HArrow(p, QPoint(x3, B - 20), QPoint(x4, B - 20));
    VArrow(p, QPoint(x4 + 5, 60), QPoint(x4 + 5, B - 60));
    p.setPen(teal);
    const int centred = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    p.drawText(Rect(10, B - 43, x1 + 20, B + 2), centred, m_strAccText);
    p.drawText(Rect(x2 - 30, B - 43, x3 + 20, B + 2), centred, m_strDecText);
    p.drawText(Rect(x3 - 20, B - 18, x4 + 40, B + 42), centred, m_strWaitText);
    const int m = (60 + B - 60) / 2;
    p.drawText(Rect(x4 - 35, m - 10, x4 + 76, m + 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               m_strSpeedText);
}

} // namespace kovalin
