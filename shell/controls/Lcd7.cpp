/*
 * Shows one digit from seven polygons and lets a horizontal drag change it. The setters and the
 * drag just store a value and request a repaint; paintEvent brings it into range and notifies the
 * parent. Until that paint, the stored value may lie outside the range.
 */
#include "shell/controls/Lcd7.h"
#include "shell/controls/ControlTarget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

Clcd7::Clcd7(QWidget* parent) : QWidget(parent) {}

void Clcd7::SetValue(int value)
{
    m_nValue = value;
    update();
}

void Clcd7::SetRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    update();
}

void Clcd7::SetDash(bool dash)
{
    m_bDash = dash;
    update();
}

// Covers the hexadecimal digits 0 to 15; any other value lights nothing. Each string names the lit
// segments, and a letter's distance from 'a' is its index: 7 is "abc", so entries 0, 1 and 2 are
// set.
std::array<bool, 7> Clcd7::Segments(int value)
{
    //                               a  b  c  d  e  f  g
    static const char* const lit[] = {"abcdef", "bc",    "abdeg",   "abcdg",  "bcfg",   "acdfg",
                                      "acdefg", "abc",   "abcdefg", "abcdfg", "abcefg", "cdefg",
                                      "deg",    "bcdeg", "adefg",   "aefg"};
    std::array<bool, 7> on{};
    if (value < 0 || value > 15)
        return on;
    for (const char* s = lit[value]; *s; ++s)
        on[static_cast<size_t>(*s - 'a')] = true;
    return on;
}

void Clcd7::Post(UINT msg)
{
    // The control id travels in wParam, so a parent with several digits can tell which one
    // reports.
    platform::PostMessage(ParentReceiver(this), msg, static_cast<WPARAM>(GetDlgCtrlID(this)), 0);
}

void Clcd7::paintEvent(QPaintEvent*)
{
    // Passing one end continues at the other: in a range of 0 to 9, 10 becomes 0 and -1 becomes 9.
    // The wrap message lets the parent carry into a neighbouring digit.
    if (m_nValue < m_nMin) {
        m_nValue = m_nMax;
        Post(WM_LCD_WRAP_DOWN);
    } else if (m_nValue > m_nMax) {
        m_nValue = m_nMin;
        Post(WM_LCD_WRAP_UP);
    }
    // Compared after wrapping and before m_nLastValue is updated, so repainting an unchanged value
    // reports nothing.
    if (m_bFirstPaint || m_nValue != m_nLastValue)
        Post(WM_LCD_SHOWN);
    const int W = width(), H = height();
    // A thickness of zero is replaced at the first paint by a quarter of the height, 6 for a
    // height of 24; later resizing keeps it.
    if (m_bFirstPaint && m_nThickness == 0)
        m_nThickness = H / 4;
    m_bFirstPaint = FALSE;
    m_nLastValue = m_nValue;

    std::array<bool, 7> on = Segments(m_nValue);
    // The dash changes just the drawing, lighting the middle segment; the value and its messages
    // are unaffected.
    if (m_bDash)
        on = {false, false, false, false, false, false, true};
    m_a = on[0], m_b = on[1], m_c = on[2], m_d = on[3], m_e = on[4], m_f = on[5], m_g = on[6];

    const int t = m_nThickness, m = H / 2, g = m_nGap;
    // The order a to g must match Segments, as both are read with the same index. The slanted ends
    // let neighbours meet: with W = 17 and t = 6, the top bar narrows from 0 to 17 down to 6 to
    // 11.
    const QPolygon segments[7] = {
        QPolygon({QPoint(0, 0), QPoint(W, 0), QPoint(W - t, t), QPoint(t, t)}),                     // a
        QPolygon({QPoint(W - t, g + t), QPoint(W - t, m - t / 2), QPoint(W, m - g), QPoint(W, g)}), // b
        QPolygon({QPoint(W - t, m + 2 * g + t / 2), QPoint(W - t, 2 * m - g - t), QPoint(W, 2 * m - g),
                  QPoint(W, m + g)}),                                                   // c
        QPolygon({QPoint(t, H - t), QPoint(W - t, H - t), QPoint(W, H), QPoint(0, H)}), // d
        QPolygon({QPoint(0, m + 2 * g), QPoint(0, 2 * m - g), QPoint(t, 2 * m - g - t),
                  QPoint(t, m + 2 * g + t / 2)}),                                       // e
        QPolygon({QPoint(0, g), QPoint(0, m), QPoint(t, m - t / 2), QPoint(t, g + t)}), // f
        QPolygon({QPoint(t, m - t / 2 + g), QPoint(W - t, m - t / 2 + g), QPoint(W, m),
                  QPoint(W - t, m + t / 2 + g), QPoint(t, m + t / 2 + g), QPoint(0, m + g)}), // g
    };
    QPainter p(this);
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < 7; ++i) {
        p.setBrush(on[i] ? m_crOn : m_crOff);
        p.drawPolygon(segments[i]);
    }
}

void Clcd7::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_bDragging = true; // Qt holds the mouse for the widget while the button is down
    m_ptLast = event->position().toPoint();
}

void Clcd7::mouseMoveEvent(QMouseEvent* event)
{
    // The button state is checked too, so a drag whose release didn't arrive has no effect.
    if (!m_bDragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const int dx = at.x() - m_ptLast.x();
    // The reference point moves just when a step is taken, so slow movement adds up. One event
    // gives one step at most, however far the mouse went.
    if (dx > kDragStep || dx < -kDragStep) {
        m_nValue += dx > 0 ? 1 : -1;
        m_ptLast = at;
        update();
    }
}

void Clcd7::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bDragging = false;
}
