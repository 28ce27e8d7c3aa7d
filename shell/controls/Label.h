#pragma once
// A static text with its own text and background colours, font, offset and optional icon. Owners
// set the fields directly and call update().
#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>

class CLabel : public QLabel
{
    Q_OBJECT
public:
    // Static-control styles that change how the text is laid out.
    static constexpr UINT SS_LEFT = 0x0000;
    static constexpr UINT SS_CENTER = 0x0001;
    static constexpr UINT SS_RIGHT = 0x0002;
    static constexpr UINT SS_CENTERIMAGE = 0x0200;
    static constexpr int kTransparent = 1;
    static constexpr int kOpaque = 2;

    explicit CLabel(QWidget* parent = nullptr);

    QFont m_font;
    QColor m_crText;
    int m_nFontHeight;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    QColor m_crBack;
    int m_nBkMode = kOpaque;
    QIcon m_hIcon;
    UINT m_nStyle = SS_LEFT;

protected:
    void paintEvent(QPaintEvent* event) override;
};
