#pragma once
// One seven-segment digit (values 0 to 15 as hexadecimal digits). Dragging it sideways steps the
// value by one per 10 pixels; past the range it wraps and tells the parent.
#include "platform/WindowMessage.h"

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <array>

constexpr UINT WM_LCD_WRAP_UP = platform::WM_USER + 1;   // 1025: rose above the maximum
constexpr UINT WM_LCD_WRAP_DOWN = platform::WM_USER + 2; // 1026: fell below the minimum
constexpr UINT WM_LCD_SHOWN = platform::WM_USER + 3;     // 1027: a new value is on show

class Clcd7 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDragStep = 10;

    explicit Clcd7(QWidget* parent = nullptr);

    void SetValue(int value);
    int GetValue() const { return m_nValue; }
    void SetRange(int min, int max);
    // An unknown value: only the middle segment is lit.
    void SetDash(bool dash);
    bool IsDash() const { return m_bDash; }
    // The segments of a value, in the order a, b, c, d, e, f, g.
    static std::array<bool, 7> Segments(int value);

    int m_nGap = 1;
    int m_nThickness = 0; // 0: a quarter of the height, fixed at the first paint
    int m_nValue = 0;
    int m_nLastValue = 0;
    int m_nMin = 0;
    int m_nMax = 9;
    BOOL m_bFirstPaint = TRUE;
    QPoint m_ptLast;
    BYTE m_a = 0, m_d = 0, m_g = 0, m_f = 0, m_e = 0, m_b = 0, m_c = 0;
    QColor m_crOn{0, 0, 0};
    QColor m_crOff{0x64, 0x64, 0x64};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Post(UINT msg);
    bool m_bDash = false;
    bool m_bDragging = false;
};
