#pragma once
// A 3-pixel bar that the user drags to divide a window; on release the owner gets WM_NOTIFY
// SPLITTER_MOVED with how far the bar's centre moved. Range and pointer are compared in the
// parent's coordinates.
#include "platform/WindowMessage.h"

#include <QPointer>
#include <QWidget>

class QRubberBand;

constexpr UINT SPLITTER_MOVED = platform::WM_USER + 1; // 1025

struct SplitterNotify
{
    platform::NMHDR hdr;
    std::int32_t delta = 0; // new centre - centre at press
};

class CSplitterControl : public QWidget
{
    Q_OBJECT
public:
    enum Type
    {
        SPS_VERTICAL = 1,  // divides left and right
        SPS_HORIZONTAL = 2 // divides top and bottom
    };

    explicit CSplitterControl(QWidget* parent = nullptr);

    // A rectangle at least as wide as tall gives a horizontal bar 3 pixels high, else a vertical
    // one 3 pixels wide. The range starts as the centre alone.
    BOOL Create(const QRect& rect, QWidget* parent, UINT id);
    void SetRange(int below, int above);
    // Who gets the notification (the parent's nearest receiver when none is set).
    void SetOwner(platform::HWND owner) { m_owner = owner; }

    // Shows the tracker at the position, or takes it away when it stands there already, so that
    // drawing twice leaves the screen as it was.
    virtual void DrawLine(int x, int y);
    bool IsTrackerShown() const;

    // edge 1 moves the right edge by +delta, 2 the left edge by -delta.
    static void ChangeWidth(QWidget* window, int delta, int edge);
    // edge 3 moves the bottom edge by +delta, 4 the top edge by -delta.
    static void ChangeHeight(QWidget* window, int delta, int edge);

    int m_nType = SPS_VERTICAL;
    bool m_bIsPressed = false;
    int m_nX = 0, m_nY = 0;
    int m_nMin = 0, m_nMax = 0;
    int m_nSavePos = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Centre() const; // on the bar's axis, in the parent's coordinates
    int Axis(const QPoint& p) const { return m_nType == SPS_VERTICAL ? p.x() : p.y(); }
    QPointer<QRubberBand> m_tracker;
    QPoint m_trackerAt{-1, -1};
    platform::HWND m_owner = 0;
};
