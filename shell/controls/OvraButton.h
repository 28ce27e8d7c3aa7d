#pragma once
// Tessvane's owner-drawn push button: the Ovra look per state, optional window shapes (triangles,
// rounded rectangle, circle, ellipse), an A-to-B gradient background and four state bitmaps read
// from .bmp files. A click posts notifications to the parent, chosen by the button's control id.
#include "platform/WindowMessage.h"
#include "shell/controls/OvraControls.h"

#include <QImage>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

#include <array>
#include <optional>

class COvraButton : public QPushButton
{
    Q_OBJECT
public:
    enum Shape
    {
        ShapeDefault = 0, // the push button's own look
        ShapeRect = 1,
        ShapeTriangleLeft = 2,
        ShapeTriangleUp = 3,
        ShapeTriangleRight = 4,
        ShapeTriangleDown = 5,
        ShapeGradientFrame = 6,
        ShapeRoundRect = 7,
        ShapeCircle = 8,
        ShapeEllipse = 9,
        ShapeNone = 10
    };
    enum BitmapLayout
    {
        BitmapOpaque = 0,     // the bitmap left of the text, copied as it is
        BitmapTransparent = 1 // the same with kTransparentColour left out
    };
    // Click notifications, wParam the button's id, lParam 0.
    static constexpr UINT WM_OVRA_CLICKED = 1026;       // every click
    static constexpr UINT WM_OVRA_TOOL_CLICKED = 1224;  // ids 8208 to 8211
    static constexpr UINT WM_OVRA_RANGE_CLICKED = 1025; // ids 8448 to 8703 and 12288 to 12543
    // Ids 8192 to 8195 close the parent after the click notification.
    static constexpr COLORREF kTransparentColour = RGB(204, 43, 30);
    static constexpr COLORREF kCircleOuter = RGB(223, 234, 255);
    static constexpr COLORREF kCircleInner = RGB(49, 91, 192);
    static constexpr COLORREF kCircleInnerDisabled = RGB(222, 222, 222);

    explicit COvraButton(QWidget* parent = nullptr);

    // Stores the shape and cuts the window to it (triangles, rounded rectangle, circle, ellipse);
    // other shapes leave the whole rectangle.
    void SetShape(int shape);
    int GetShape() const { return m_nShape; }
    QRegion ShapeRegion() const { return m_region; }
    void SetGradientColours(COLORREF a, COLORREF b);
    void SetPenWidth(int width);
    void SetUseBitmaps(BOOL use, int layout = BitmapOpaque);
    // Loads a .bmp file into the bitmap of a state (COvraControls::State); a file that cannot be
    // read leaves that bitmap empty and gives FALSE.
    BOOL SetStateBitmap(const QString& path, int state);
    // Makes the four (empty) state bitmaps that are still missing.
    void CreateStateBitmaps();
    // The bitmap of a state; a null image when it is missing or empty.
    QImage StateBitmap(int state) const;
    void SetToolTipText(const QString& text) { setToolTip(text); }

    // Pressed while held down, else focused, else disabled, else normal.
    static int StateOf(bool pressed, bool focused, bool enabled);
    int CurrentState() const { return StateOf(isDown(), hasFocus(), isEnabled()); }
    // Draws the whole button as it looks in a state; the paint event draws the current one.
    void Draw(QPainter& p, int state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath ShapeOutline() const;
    void ApplyShape();
    void Notify();
    void DrawGradient(QPainter& p, const QRect& r) const;
    void DrawBorder(QPainter& p, int state) const;
    void DrawContent(QPainter& p, int state, const QRect& area) const;

    int m_nShape = ShapeDefault;
    QRegion m_region;
    COLORREF m_crGradientA = RGB(255, 255, 255);
    COLORREF m_crGradientB = RGB(255, 255, 255);
    int m_nPenWidth = 1;
    BOOL m_bUseBitmaps = FALSE;
    int m_nBitmapLayout = BitmapOpaque;
    std::array<std::optional<QImage>, 4> m_bitmaps;
    COvraControls m_style;
};
