/*
 * CGraphWnd puts the CGraphBase interface in front of a CGraphModel: most calls go straight to the
 * model, and the window adds the widget, its scroll bar, the cursor dialog and the pictures.
 * Curves, time axis, spans and display flags therefore live in m_model, and drawing reads them
 * from there. Control also runs the other way, as the model asks for repaints and scroll bar
 * updates through the privately inherited IGraphView. Many setters only store a value, so a caller
 * who wants to see the change at once follows them with UpdateWnd. Create has to come before
 * anything that needs the bar, the dialog or the surfaces.
 */
#pragma once
// The trace window: a child widget that plots the curves of its model against one time axis. It
// receives numbered messages (the length change it posts to itself, the cursor dialog's notices).
#include "platform/Colorref.h"
#include "trace/GraphBase.h"
#include "trace/GraphModel.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QScrollBar;
// Only a pointer to it passes through Create, so the declaration is enough.
struct CCreateContext;

namespace wavrel {

class CCursorDlg;

// Both identifiers become Qt object names in decimal, "21000" and "21001", by which the widgets
// can be found.
constexpr UINT kGraphWndId = 21000;
constexpr UINT kScrollBarId = 21001;

// The private base keeps Repaint and ScrollBarChanged out of the window's public interface, while
// the constructor can still pass this to the model as its view.
class CGraphWnd : public CGraphBase, public platform::MessageReceiver, private IGraphView
{
public:
    CGraphWnd();
    ~CGraphWnd() override;

    // The class and context are not used; the window always gets identifier 21000.
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        QWidget* parent, UINT id, CCreateContext* context);
    // Stays 0 until Create has run.
    BOOL IsCreatedWnd() const { return m_bCreated; }

    int GetCurveCount() override { return m_model.GetCurveCount(); }
    int Remove(const QString& name) override { return m_model.Remove(name); }
    int Remove(UINT index) override { return m_model.Remove(index); }
    void RemoveAll() override { m_model.RemoveAll(); }
    // The model owns its curves, so a returned pointer is borrowed: the caller must not delete it
    // or keep it past the curve's removal.
    ICurveBase* GetCurve(QString name) override { return m_model.GetCurve(name); }
    ICurveBase* GetCurve(UINT index) override;
    int GetIndex(const ICurveBase* curve) override { return m_model.GetIndex(curve); }
    void SetZoomType(int type) override { m_model.m_nZoomType = type; }
    void SetMoveType(int type) override { m_model.m_nMoveType = type; }
    // The argument is the growth per zoom step, the stored value a factor: 0.1 becomes 1.1, the
    // model's default. Anything above 1 is held at 2.
    void SetZoomRate(float rate) override { m_model.m_fZoomRate = rate > 1.0f ? 2.0f : 1.0f + rate; }
    void Restore() override { m_model.Restore(); }
    // Schedules a paint and returns before it happens.
    void UpdateWnd() override { update(); }
    ICurveBase* CreateNewCurve(QString& name, int n) override { return m_model.CreateNewCurve(name, n); }
    // Comparison curves sit at the end of the list, and the model tells them apart by position.
    // With five curves of which two are comparisons, indexes 3 and 4 are the comparison curves.
    ICurveBase* CreateCmpCurve(int index) override { return m_model.CreateCmpCurve(index); }
    void AddDataLen() override { m_model.AddDataLen(); }
    int GetCurDataLen() override { return m_model.GetCurDataLen(); }
    void SetCurDataLen(int n) override { m_model.SetCurDataLen(n); }
    int OffsetY(int pixels, int index) override { return m_model.OffsetY(pixels, index); }
    // Stores the flag without a repaint, unlike ShowTip, ShowMark, ShowName and ShowPoint.
    void ShowTrigInfo(int show) override { m_model.m_bShowTrigInfo = show; }
    int IsShowTrigInfo() override { return m_model.m_bShowTrigInfo; }
    void ShowTip(int show) override;
    int IsShowTip() override { return m_model.m_bShowTip; }
    void SetTipStyle(int style) override { m_model.m_nTipStyle = style; }
    // Takes effect with the next paint, as do the tip's style and background mode.
    void SetBKColor(COLORREF color) override { m_model.m_crBack = color; }
    void SetTipBkMode(int mode) override { m_model.m_nTipBkMode = mode; }
    void ShowMark(int show) override;
    int IsShowMark() override { return m_model.m_bShowMark; }
    void ShowName(int show) override;
    int IsShowName() override { return m_model.m_bShowName; }
    void ShowPoint(int show) override;
    int IsShowPoint() override { return m_model.m_bShowPoint; }
    void SetDragZoom(int on) override { m_model.m_bDragZoom = on; }
    int IsDragZoomEnable() override { return m_model.m_bDragZoom; }
    void SetFFT(int on) override { m_model.m_bFFT = on; }
    int IsFFTEnable() override { return m_model.m_bFFT; }
    // Derived from the move type, there being no separate switch: type 0 means off, any other
    // value on.
    int IsMoveEnable() override { return m_model.m_nMoveType != 0 ? 1 : 0; }
    void ShowCursor(int show) override;
    int IsShowCursor() override { return m_model.m_bShowCursor; }
    void ShowCursorY(int) override { UpdateWnd(); }
    int IsYCursorShow() override { return 0; }
    void SetXSampNumb(int n) override { m_model.SetXSampNumb(n); }
    void SetSampInterval(float interval) override { m_model.SetSampInterval(interval); }
    float GetSampInterVal() override { return m_model.GetSampInterVal(); }
    void ClearAllData() override { m_model.ClearAllData(); }
    void SetTrigIndex(int index) override { m_model.m_nTrigIndex = index; }
    void SetTrigTime(int a, int b, int c, int d, int e, int f) override;
    // Taken by value and moved on, so a temporary passed in is not copied again.
    void SetTrigSource(QString text) override { m_model.m_strTrigSource = std::move(text); }
    void SetTrigFaultCode(QString text) override { m_model.m_strFaultCode = std::move(text); }
    // Points into the array the model owns: the caller may write samples' times there but must not
    // free it.
    float* GetTimeData() override { return m_model.GetTimeData(); }
    void SetWndHandle(platform::HWND owner) override { m_model.SetWndHandle(owner); }
    void AutoRangeSymmetric(int index, int n) override { m_model.AutoRangeSymmetric(index, n); }
    void AutoRange(ICurveBase* curve) override { m_model.AutoRange(curve); }
    void AutoRange(int index) override { m_model.AutoRange(index); }
    void AutoXRange() override { m_model.AutoXRange(); }
    void SetYRange(int index, float perDivision) override { m_model.SetYRange(index, perDivision); }
    // A static function of the model, so the answer does not depend on this window's curves.
    void GetGridArray(QStringList& texts, int n) override { CGraphModel::GetGridArray(texts, n); }
    void GetSampNumbArray(int* counts) override { CGraphModel::GetSampNumbArray(counts); }
    int GetYGridIndex(int index, int& position) override { return m_model.GetYGridIndex(index, position); }
    void SaveAsBmpFile(const QString& path) override;
    BITMAPINFO* CreateBitmapInfoStruct(HBITMAP bitmap) override;
    void ShowAll(int all) override { m_model.m_bShowAll = all; }
    int IsShowAll() override { return m_model.m_bShowAll; }

    // Gives direct access to the window's state. A field changed this way shows only after a
    // repaint, so call UpdateWnd afterwards.
    CGraphModel& Model() { return m_model; }
    // The picture of the last paint (what the export writes).
    const QImage& Snapshot() const { return m_imgSnapshot; }
    // One paint into the off-screen surfaces and the snapshot, without the screen.
    void RenderSnapshot();
    // Null until Create has run, as is the scroll bar.
    CCursorDlg* CursorDlg() const { return m_pCursorDlg; }
    QScrollBar* ScrollBar() const { return m_pScrollBar; }
    // Text of a y-scale label.
    static QString ScaleLabel(float value);

protected:
    // Receives the messages sent to this window's handle, which Create also gives to the cursor
    // dialog for its notices.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Private here, yet the model can call it and ScrollBarChanged through its IGraphView pointer,
    // because access is checked on the type used for the call.
    void Repaint(bool erase) override;
    void ScrollBarChanged() override;
    // Sizes all three images from the model's client rectangle, which must be set beforehand. Both
    // Create and resizeEvent keep that order.
    void BuildSurfaces();
    void Compose();
    // Translates a Qt slider action into a scroll code. The model, not the bar, decides the
    // resulting position.
    void OnScrollAction(int action);
    void DrawVerticalCursor(QPainter& p, int x, const QString& label, QColor colour);
    void DrawHorizontalCursor(QPainter& p, int y, const QString& label, QColor colour);
    // Drawing steps of the composition (GraphWndPaint.cpp).
    int CollectScaleCurves(std::vector<ICurveBase*>& curves) const;
    void SetSideMargins(int scaleCount);
    void DrawScales(QPainter& p, const std::vector<ICurveBase*>& curves);
    void DrawTimeLabels(QPainter& p);
    void DrawTrigInfo(QPainter& p, int y0);
    int DrawLegend(QPainter& p, int y0);
    void DrawFrame(QPainter& p);
    void DrawGrid(QPainter& p);
    void DrawCurves(QPainter& p);
    void DrawNameLabel(QPainter& p, ICurveBase* curve, int x, int y);
    // Hooks of the interaction and the cursors.
    void DrawDragRect(QPainter& p);
    void DrawCursors(QPainter& p);
    void DrawTip(QPainter& p);

    // Declared before the images and fonts, so it is built before them and destroyed after them.
    CGraphModel m_model;
    BOOL m_bCreated = 0;
    // The three images have the same size and are replaced together, so they can be copied onto
    // each other without scaling.
    QImage m_imgBack;
    QImage m_imgPlot;
    QImage m_imgSnapshot;
    // A child of this window, so Qt deletes it. Resize and scroll updates may come before it
    // exists and test it for null.
    QScrollBar* m_pScrollBar = nullptr;
    // ShowCursor returns early while this is null.
    CCursorDlg* m_pCursorDlg = nullptr;
    QFont m_font9;
    QFont m_font10;
};

} // namespace wavrel
