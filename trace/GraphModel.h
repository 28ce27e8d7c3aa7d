#pragma once
// The trace window's model without widgets: one time axis shared by every curve, the curve list
// (comparison curves last), the visible time span, the y ranges with their automatic choices and
// the transforms between times, values and pixels. The window owns one and draws from it.
#include "platform/ScrollCodes.h"
#include "platform/WinTypes.h"
#include "platform/WindowMessage.h"
#include "trace/Curve.h"
#include "trace/TraceMessages.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace wavrel {

constexpr int kBottomMargin = 40;    // time labels and unit text
constexpr int kScrollBarHeight = 20; // strip below the client rectangle
constexpr int kGridTextCount = 32;
constexpr int kSampNumbCount = 11;

// What the model asks of the window it belongs to. Without a view nothing is shown.
class IGraphView
{
public:
    virtual ~IGraphView() = default;
    // Invalidate the whole window (the window never erases, so both forms paint the same).
    virtual void Repaint(bool erase) = 0;
    // The scroll state changed: show it.
    virtual void ScrollBarChanged() {}
};

// The horizontal scroll bar's state; one unit is kScrollUnit samples.
struct ScrollState
{
    bool enabled = true;
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    // The largest position at which the page still fits.
    int Limit() const { return std::max(minimum, maximum - std::max(page - 1, 0)); }
    // Shown disabled (not hidden) when the page covers the whole range.
    bool CanScroll() const { return maximum - minimum + 1 > page; }
};
constexpr int kScrollUnit = 20;

using platform::SB_ENDSCROLL;
using platform::SB_LEFT;
using platform::SB_LINELEFT;
using platform::SB_LINERIGHT;
using platform::SB_PAGELEFT;
using platform::SB_PAGERIGHT;
using platform::SB_RIGHT;
using platform::SB_THUMBPOSITION;
using platform::SB_THUMBTRACK;
using platform::ScrollCode;

// Drag states of the left button.
enum DragState
{
    kDragNone = 0,
    kDragCursorA = 1,
    kDragCursorB = 2,
    kDragLower = 3,
    kDragUpper = 4,
    kDragArea = 5
};

// One row of the vertical cursor table.
struct X_CURSORINFO
{
    QString name;
    float a = 0, b = 0, ba = 0, rms = 0, min = 0, max = 0;
    COLORREF colour = RGB(0, 0, 0); // the curve's, for the row's text
};

// One row of the horizontal cursor table.
struct Y_CURSORINFO
{
    QString name;
    float a = 0, b = 0, ba = 0;
    COLORREF colour = RGB(0, 0, 0);
};

// The coordinate tip at the mouse: where it points, its first line and one line per curve.
struct TipLine
{
    QString text;
    COLORREF colour = 0;
};
struct TipInfo
{
    POINT anchor;
    float time = 0; // the time the tip reads at
    int sample = 0; // the nearest sample
    QString header; // " X:..."
    std::vector<TipLine> lines;
};

// The curves and samples an FFT selection gathers.
struct FftSelection
{
    QString name;
    std::vector<float> samples;
};

class CGraphModel
{
public:
    CGraphModel();
    ~CGraphModel();
    CGraphModel(const CGraphModel&) = delete;
    CGraphModel& operator=(const CGraphModel&) = delete;

    void SetView(IGraphView* view) { m_pView = view; }
    // Handle of the window that receives WM_TRACE_LENGTH_CHANGED.
    void SetSelfHandle(platform::HWND self) { m_hSelf = self; }
    void SetWndHandle(platform::HWND owner) { m_hOwner = owner; }
    platform::HWND GetWndHandle() const { return m_hOwner; }

    // Curve list.
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    int Remove(const QString& name);
    int Remove(UINT index);
    void RemoveAll();
    ICurveBase* GetCurve(const QString& name) const;
    ICurveBase* GetCurve(int index) const;
    int GetIndex(const ICurveBase* curve) const;
    ICurveBase* CreateNewCurve(QString& name, int);
    ICurveBase* CreateCmpCurve(int index);
    int GetCmpCount() const { return m_nCmpCount; }
    // True for the last (comparison count) entries of the list.
    bool IsCmpIndex(int index) const { return index >= GetCurveCount() - m_nCmpCount; }

    // Time axis and span.
    void SetSampInterval(float interval) { m_fSampInterval = interval; }
    float GetSampInterVal() const { return m_fSampInterval; }
    void SetCurDataLen(int n);
    int GetCurDataLen() const { return m_nDataLen; }
    void AddDataLen();
    float* GetTimeData() { return m_pTimeData.get(); }
    const float* GetTimeData() const { return m_pTimeData.get(); }
    void SetXSampNumb(int n);
    int GetXSampNumb() const { return m_nXSampNumb; }
    void AutoXRange();
    void ClearAllData();
    void Restore();
    void SpanToDataEnd();
    // Scroll bar: enable it and put it at the data end; bring its position to the visible span.
    void ScrollUpdateWithEnable();
    void ScrollSync();
    float XStart() const { return m_fXStart; }
    float XEnd() const { return m_fXEnd; }
    float SavedXStart() const { return m_fSavedXStart; }
    float SavedXEnd() const { return m_fSavedXEnd; }
    void SetSpan(float start, float end)
    {
        m_fXStart = start;
        m_fXEnd = end;
    }
    void SetSavedSpan(float start, float end)
    {
        m_fSavedXStart = start;
        m_fSavedXEnd = end;
    }

    // Y ranges.
    int OffsetY(int pixels, int index);
    void SetYRange(int index, float perDivision);
    static void GetGridArray(QStringList& texts, int);
    static void GetSampNumbArray(int* counts);
    int GetYGridIndex(int index, int& position);
    void AutoRangeSymmetric(int index, int);
    void AutoRange(ICurveBase* curve);
    void AutoRange(int index);

    // Geometry: client rectangle, margins and the transforms.
    void SetClientRect(const RECT& rc) { m_rcClient = rc; }
    const RECT& ClientRect() const { return m_rcClient; }
    RECT PlotRect() const;
    int PlotWidth() const;
    int PlotHeight() const;
    float TimePerPixel() const;
    int XOfTime(float t) const;
    float TimeAtX(int x) const;
    static float ValuePerPixel(const CurveRange& range, int plotHeight);
    float ValuePerPixel(ICurveBase* curve) const;
    int YOfValue(ICurveBase* curve, float v) const;
    POINT PointOf(ICurveBase* curve, int index) const;
    bool InPlot(const POINT& p) const;

    // Samples.
    int NearestSample(float t) const;
    float Interpolate(ICurveBase* curve, float t) const;
    void MinMax(ICurveBase* curve, float& minimum, float& maximum) const;

    // Mouse and scroll bar (client coordinates).
    void OnLButtonDown(const POINT& p);
    void OnMouseMove(const POINT& p);
    void OnLButtonUp(const POINT& p);
    void OnRButtonDown(const POINT& p);
    void OnHScroll(int code, int thumbPosition);
    // Parts of the above, reachable on their own.
    void Pan(const POINT& from, const POINT& to);
    bool ZoomTo(const POINT& s, const POINT& e);
    std::vector<FftSelection> SelectForFft(const POINT& s, const POINT& e) const;
    void MoveCursor(int state, const POINT& p);

    // Cursor positions in client coordinates.
    int CursorAX() const { return m_nLeftMargin + m_nCursorA; }
    int CursorBX() const { return m_rcClient.right - m_nCursorB - m_nRightMargin - m_rcClient.left; }
    int CursorUpperY() const { return m_nTopMargin + m_nCursorUpper; }
    int CursorLowerY() const { return m_rcClient.bottom - m_rcClient.top - m_nCursorLower - kBottomMargin; }

    // Readings of the cursor tables; false when the table is to stay as it was.
    bool VerticalReadings(std::vector<X_CURSORINFO>& rows) const;
    bool HorizontalReadings(std::vector<Y_CURSORINFO>& rows) const;
    // The tip at the mouse position; false when there is nothing to show.
    bool BuildTip(TipInfo& tip) const;
    // The tip's box for lines `textWidth` pixels wide (the widest line plus 5).
    RECT TipBox(const TipInfo& tip, int textWidth) const;

    void Repaint(bool erase = true)
    {
        if (m_pView)
            m_pView->Repaint(erase);
    }

    // Display and interaction settings (read by drawing and interaction).
    int m_nLeftMargin = 50;
    int m_nRightMargin = 50;
    int m_nTopMargin = 20;
    QString m_strXUnit = QStringLiteral("[ms]");
    POINT m_ptMouse;
    POINT m_ptDragStart;
    int m_nSelCurve = -1;
    BOOL m_bShowMark = 0;
    BOOL m_bShowTrigInfo = 0;
    BOOL m_bShowName = 1;
    BOOL m_bShowPoint = 0;
    BOOL m_bDragZoom = 0;
    int m_nMoveType = 0;
    int m_nZoomType = 1;
    float m_fZoomRate = 1.1f;
    BOOL m_bShowTip = 0;
    BOOL m_bFFT = 0;
    COLORREF m_crGrid = RGB(100, 100, 100);
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crText = RGB(255, 255, 255);
    BOOL m_bZoomed = 0;
    BOOL m_bShowCursor = 0;
    int m_nCursorType = 2; // 2 vertical pair, 3 horizontal pair
    int m_nCursorA = 0;    // offsets: from the plot's left, right, top and bottom edge
    int m_nCursorB = 0;
    int m_nCursorUpper = 0;
    int m_nCursorLower = 0;
    BOOL m_bLockDistance = 0;
    int m_nLockedDistX = 0;
    int m_nLockedDistY = 0;
    BOOL m_bButtonDown = 0;
    int m_nDragState = 0;
    int m_nTrigIndex = -1;
    QString m_strTrigTime;
    QString m_strTrigSource;
    QString m_strFaultCode;
    BOOL m_bCtrlDown = 0;
    int m_nTipBkMode = 0;
    int m_nTipStyle = 1;
    BOOL m_bShowAll = 0;
    ScrollState m_scroll;

private:
    void Post(platform::HWND target, UINT msg) const;
    bool ValidZoomRect(POINT s, POINT e) const;

    IGraphView* m_pView = nullptr;
    platform::HWND m_hSelf = 0;
    platform::HWND m_hOwner = 0;
    int m_nXSampNumb = 1000;
    float m_fSampInterval = 1.0f;
    RECT m_rcClient;
    std::vector<ICurveBase*> m_curves; // owned
    std::unique_ptr<float[]> m_pTimeData;
    int m_nDataLen = 0;
    float m_fXEnd = 0;
    float m_fXStart = 0;
    float m_fSavedXEnd = 0;
    float m_fSavedXStart = 0;
    int m_nCmpCount = 0;
};

// Float to pixel: truncates toward zero, as the window's transforms do, and keeps far-off values
// (and a zero scale) within reach of the drawing code.
int TruncToPixel(double v);

} // namespace wavrel
