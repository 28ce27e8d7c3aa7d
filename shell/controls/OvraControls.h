#pragma once
// The look of the owner-drawn "Ovra" controls (the frequency-response edits and Tessvane's
// buttons): face, text and frame colours per state, and the 14-pixel CJK font.
#include "platform/Colorref.h"

#include <QFont>

class COvraControls
{
public:
    enum State
    {
        Normal = 0,
        Focused = 1,
        Pressed = 2,
        Disabled = 3
    };
    COvraControls()
    {
        // SimSun first, then whatever CJK face the machine has.
        m_font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                            QStringLiteral("WenQuanYi Micro Hei")});
        m_font.setPixelSize(m_nFontHeight);
        m_font.setWeight(QFont::Thin);
    }

    int m_nState = Normal;
    bool m_bTransparent = false;
    COLORREF m_bkColor[4] = {RGB(255, 255, 255), RGB(250, 250, 250), RGB(250, 250, 250), RGB(222, 222, 222)};
    COLORREF m_textColor[4] = {RGB(44, 81, 183), RGB(44, 81, 183), RGB(44, 81, 183), RGB(192, 192, 192)};
    COLORREF m_frameColor[4] = {RGB(46, 115, 212), RGB(46, 115, 212), RGB(46, 115, 212), RGB(192, 192, 192)};
    int m_nFontHeight = 14;
    QFont m_font;
};
