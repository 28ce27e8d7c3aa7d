#pragma once
// The trace control's state and arithmetic without widgets: the traces, the visible window, the
// layout of plot and bit band, the coordinate mapping, the cursors and every window operation that
// the mouse, the wheel, the scroll bar and the division combo trigger. The widget (VScope.h) draws
// it and forwards its input here.
#include "Channel.h"
#include "platform/WinGeometry.h"
#include "scope/ScopeGeometry.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace shell {
class InterfaceWordDataAgent;
}

namespace kovalin {

// Samples per grid division that the combo box and the wheel offer.
constexpr int kDivisionStepCount = 34;
extern const int kDivisionSteps[kDivisionStepCount];
// The scroll page that stands for "ALL".
constexpr int kAllSamplesPage = 655350;

using scope::SB_LINELEFT;
using scope::SB_LINERIGHT;
using scope::SB_PAGELEFT;
using scope::SB_PAGERIGHT;
using scope::SB_THUMBPOSITION;
using scope::SB_THUMBTRACK;
using scope::ScrollCode;

// The scroll bar as Win32 keeps it: range nMin..nMax, page, position; the largest position is
// nMax - nPage + 1.
struct ScopeScroll
{
    int nMin = 0;
    int nMax = 0;
    int nPage = 10;
    int nPos = 0;
    int Limit() const;
    // The page covers the whole range: the bar stays visible but disabled.
    bool IsCovered() const { return nPage > nMax - nMin; }
};

// A picked stretch for the resonance analysis: the drawn channels' samples one block after the
// other, with their names and colours and the sampling period in milliseconds.
struct ResonancePick
{
    std::vector<float> samples;
    QStringList names;
    std::vector<COLORREF> colors;
    float period = 0;
};

using scope::FormatScaleValue;
using scope::TipBoxRect;
using scope::TruncToInt;

class CScopeModel
{
public:
    CScopeModel();
    virtual ~CScopeModel();
    CScopeModel(const CScopeModel&) = delete;
    CScopeModel& operator=(const CScopeModel&) = delete;

    // Traces and display state; the owners write them directly.
    CChannel m_Channels[4];
    CDIDOChannel m_BitChannels[2]; // 0: DI word, 1: DO word
    CChannel m_CmpChannels[4];
    CDIDOChannel m_CmpBitChannels[2];
    int m_nLineWidth = 1;
    BOOL m_bCompare = FALSE;
    int m_nFirst = 0;
    int m_nLast = 100;
    double m_dZoomFirst = 0;
    double m_dZoomLast = 100;
    double m_dSamplePeriod = 0.125;
    RECT m_rcPlot;
    RECT m_rcBitBand;
    int m_nCursorXA = 0;
    int m_nCursorXB = 0;
    int m_nCursorYB = 0;
    int m_nCursorYA = 0;
    int m_nCursorHit = 0; // 0 none, 1 XA, 2 XB, 3 YB, 4 YA
    BOOL m_bCursorsLocked = FALSE;
    BOOL m_bZoomMode = FALSE;
    BOOL m_bPickMode = FALSE;
    COLORREF m_crBackground = 0;
    int m_nCursorMode = 0; // 0 none, 1 time cursors, 2 value cursors
    BOOL m_bTipMode = FALSE;
    POINT m_ptTip{0, 0};
    BOOL m_bFixedGrid = FALSE;
    shell::InterfaceWordDataAgent* m_pWordAgent = nullptr; // not owned
    BOOL m_bShowTrigger = FALSE;
    int m_nTriggerSample = 0;
    int m_nFirstValid = 0;
    POINT m_ptDrag{-1, -1};
    BOOL m_bDragging = FALSE;
    RECT m_rcTimeBand;
    int m_nSamplesPerDiv = 100;

    // The scroll bar's state; SetScroll keeps the widget's bar in step.
    ScopeScroll m_scroll;

    // Client size the layout is computed for.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_nClientWidth; }
    int ClientHeight() const { return m_nClientHeight; }

    // Plot, bit band and bit rows from the client size and the shown bits.
    void ComputeLayout();
    int ShownBitCount() const;
    // Row of the first traced bit of word 0 (DI) or 1 (DO); -1 when that word is not drawn.
    int FirstBitRow(int word) const;
    // y of a bit row's low level; the high level is 10 pixels above.
    int BitRowLow(int row) const { return m_rcBitBand.bottom - 5 - 20 * row; }
    // The rows of the traced bits of the drawn words, DI first.
    std::vector<scope::BitRow> ShownBitRows() const;

    POINT MapToPixel(int x0, int x1, int y0, int y1, int x, int y) const;
    POINT MapToPixelD(double x0, double x1, double y0, double y1, double x, double y) const;
    POINT MapFromPixel(int x0, int x1, int y0, int y1, int px, int py) const;
    // x of sample position i on the window x0..x1; y of value v on the range lo..hi (mid-height for
    // an empty range).
    int SampleToX(double i, double x0, double x1) const;
    int ValueToY(double v, double lo, double hi) const;

    // Sample values of the normal-mode time grid lines, each with whether it carries a label
    // (multiples of two divisions, counted from sample 0); empty when the division is 0.
    std::vector<scope::TimeLine> TimeGridLines() const;

    // The N of all window arithmetic: the largest count of CH1-CH4 and the two words.
    int GetMaxSampleCount() const;

    // Window operations; each returns whether the picture changed.
    bool SetVisibleWindowValues(int first, int last);
    bool SetZoomModeValues(BOOL on);
    void ScrollChannel(int channel, bool down);
    void ResetCursors();
    void GetCursorSamples(int& a, int& b) const;
    void GetCursorValues(int channel, double& a, double& b) const;
    BOOL HasControlWordChannel() const;
    BOOL HasStatusWordChannel() const;
    void ForwardWordValue(const QString& name, int value) const;

    // Mouse and wheel arithmetic.
    int HitTestCursor(int x, int y) const;
    void DragCursor(int x, int y);
    void ShiftChannel(int channel, int dy);
    // Pans the window by a drag of dx pixels; true when it moved.
    bool Pan(int dx);
    void ZoomValueRange(bool up, int y, double v, double& lo, double& hi) const;
    // Value zoom of the wheel at client point (x, y); true when a range changed.
    bool WheelValueZoom(bool up, int x, int y);
    // Time zoom of the wheel; true when the window changed (then m_nSamplesPerDiv holds the new
    // division and the scroll bar its new page).
    bool WheelTimeZoom(bool up, int x, int y);
    // Division combo: n samples per division (n <= 0 is "ALL").
    void ApplyDivision(int n);
    // Scroll bar; true when the window moved.
    bool HScroll(int code, int trackPosition);
    void SetScroll(int nMin, int nMax, int nPage, int nPos);
    void SetScrollPosClamped(int p);

    // Rubber-band results (rectangles already normalised).
    bool ZoomToRect(const RECT& r);
    void AlignZoomGrids();
    void GetZoomGridOffset(const CChannel& channel, double& span, double& offset) const;
    void AlignZoomGrid(CChannel& channel, double span, double offset);
    // The drawn channels' samples under the rectangle; false when nothing was taken.
    bool CollectPick(const RECT& r, ResonancePick& out) const;

protected:
    // Called after every change of m_scroll.
    virtual void OnScrollChanged() {}

private:
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
};

} // namespace kovalin
