#pragma once
// The drawing control's state and arithmetic without widgets: the live and comparison traces, the
// window of samples shown, the layout of plot and bit rows, the cursors, the zoom window and
// ranges, the scale-label editor's target, the crosshair and the pick for the spectrum. The widget
// (VScope.h) draws it and forwards its input here; the scope view fills the traces.
#include "platform/WinGeometry.h"
#include "scope/ScopeGeometry.h"
#include "scope/tessvane/Channel.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace shell {
class InterfaceWordDataAgent;
}

namespace tessvane {

// Sent (synchronously) to the parent window.
constexpr UINT WM_SCOPE_CURSOR_CHANGED = 5024;
constexpr UINT WM_SCOPE_RBUTTON_DOWN = 5025;

// What a typed scale label did.
enum class ScaleEdit
{
    Applied, // the range changed, the editor closes
    Dropped, // not a number: the editor closes, nothing changes
    Refused  // on the wrong side of the other end: the editor stays open
};

// A pick for the spectrum dialog: the drawn channels' samples one block after the other.
struct FftPick
{
    std::vector<float> values;
    QStringList names;
    double period = 0;
};

class CScopeModel
{
public:
    CScopeModel();
    virtual ~CScopeModel();
    CScopeModel(const CScopeModel&) = delete;
    CScopeModel& operator=(const CScopeModel&) = delete;

    // The owners write these directly.
    CChannel m_Channels[4];
    CDIDOChannel m_DIChannel;
    CDIDOChannel m_DOChannel;
    CChannel m_CmpChannels[4];
    CDIDOChannel m_CmpDIChannel;
    CDIDOChannel m_CmpDOChannel;
    int m_nEditChannel = 0; // 1..4
    int m_nEditLabel = -1;  // 0 top (maximum), 1 bottom (minimum)
    int m_nPenWidth = 1;
    BOOL m_bShowCompare = FALSE;
    int m_nStart = 0;
    int m_nEnd = 100;
    double m_dZoomStart = 0;
    double m_dZoomEnd = 100;
    double m_dSamplePeriod = 0.125; // ms between samples
    RECT m_rcPlot{};
    RECT m_rcBits{};
    int m_nTimeCursorA = 0;
    int m_nTimeCursorB = 0;
    int m_nLevelCursorB = 0;
    int m_nLevelCursorA = 0;
    int m_nDragCursor = 0; // 0 none, 1 time A, 2 time B, 3 level B, 4 level A
    BOOL m_bCursorsLocked = FALSE;
    BOOL m_bZoomMode = FALSE;
    BOOL m_bFftSelect = FALSE;
    COLORREF m_crBackground = 0;
    int m_nCursorKind = 0; // 0 none, 1 time cursors, 2 level cursors
    BOOL m_bCrosshair = FALSE;
    POINT m_ptCrosshair{0, 0};
    BOOL m_bContinuous = FALSE;
    shell::InterfaceWordDataAgent* m_pWordAgent = nullptr; // not owned
    BOOL m_bShowTrigger = FALSE;
    int m_nTriggerIndex = 0;
    int m_nFirstSample = 0;

    // The DI (0) or DO (1) trace and its comparison.
    CDIDOChannel& BitChannel(int word) { return word == 0 ? m_DIChannel : m_DOChannel; }
    const CDIDOChannel& BitChannel(int word) const { return word == 0 ? m_DIChannel : m_DOChannel; }
    const CDIDOChannel& CmpBitChannel(int word) const { return word == 0 ? m_CmpDIChannel : m_CmpDOChannel; }

    // The largest count of the four analog traces and the two bit traces.
    int GetSampleCount() const;
    // Every live trace empty, the bit traces without their selections; then the comparison traces.
    void ClearTraces();
    void ClearCompareTraces();

    // Client size the layout is computed for.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_nClientWidth; }
    int ClientHeight() const { return m_nClientHeight; }
    void CalcLayout();
    int ShownBitCount() const;
    // Row of the first bit of the DI (0) or DO (1) trace; -1 when it is not drawn.
    int FirstBitRow(int word) const;
    // The rows of the shown bits of the drawn traces, DI first.
    std::vector<scope::BitRow> ShownBitRows() const;

    // Window operations; each says whether the picture changed.
    void SetTimeWindowValues(int start, int end);
    bool SetZoomModeValues(BOOL on);
    void ResetCursors();
    void GetCursorIndexes(int& a, int& b) const;
    void GetLevelValues(int channel, double& a, double& b) const;
    BOOL HasControlWord() const;
    BOOL HasStatusWord() const;

    // Mouse arithmetic.
    int HitTestCursor(int x, int y) const;
    void DragCursor(int x, int y);
    // The scale label of a shown channel under (x, y): channel 1..4, label 0 top / 1 bottom and
    // its rectangle; false when none is.
    bool HitTestScaleLabel(int x, int y, int& channel, int& label, RECT& rect) const;
    // The editor's text for the label being edited.
    QString ScaleEditText() const;
    // A typed text for the label being edited.
    ScaleEdit ApplyScaleEdit(const QString& text);
    // A zoom rectangle (normalised); false when nothing changed.
    bool ZoomToRect(const RECT& r);
    void AlignZoomGrids();
    // The drawn channels' samples under a pick rectangle; false when nothing was taken.
    bool CollectFftPick(const RECT& r, FftPick& out) const;

    // The cursor dialog's rows: the time row with each analog trace with samples between the time
    // cursors, or each trace's values at the level cursors.
    QList<QStringList> CursorTimeRows() const;
    QList<QStringList> CursorLevelRows() const;

    // The sample under the crosshair, and whether the read-out shows it.
    bool CrosshairSample(int& i) const;
    // The read-out's lines for sample i (the time, then each drawn channel and its comparison);
    // the control and status words go to the agent.
    void ReadoutLines(int i, QStringList& names, QStringList& values) const;

private:
    scope::CursorPairs Cursors()
    {
        return {m_nTimeCursorA, m_nTimeCursorB, m_nLevelCursorB, m_nLevelCursorA};
    }
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
};

// A trace with samples that is shown.
inline bool IsDrawn(const CChannel& c)
{
    return c.m_nCount > 0 && c.m_bShow;
}
// The last index of a trace that may be read: below its count and its array.
inline int LastReadable(const CChannel& c)
{
    return std::min(c.m_nCount, c.m_Samples.GetSize()) - 1;
}

} // namespace tessvane
