#pragma once
// A custom-drawn graph of curves over one ascending array of X values: black plot, grey frame and
// dotted grid, up to four labelled Y scales, an X scale, legend, header row, cursors, a coordinate
// tip, zoom by rectangle, panning and restoring with the right button. Owners fill its public
// fields and repaint it. The resonance analysis constructs one with its dialog and never shows it.
#include "CurveBase.h"

#include "platform/WindowMessage.h"

#include <QPoint>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace scope {

constexpr int kGraphCapacity = 600000;
// Posted to m_hOwner after a zoom or a vertical pan.
constexpr UINT WM_FFTGRAPH_CHANGED = platform::WM_USER + 1000;

class CFFTGraph : public QWidget
{
    Q_OBJECT
public:
    explicit CFFTGraph(QWidget* parent = nullptr);
    ~CFFTGraph() override;

    // Geometry of the current fields and client size (bottom 4 pixels short).
    void ComputeMargins(); // L and R from the curves with their own scale
    void ComputeTop();     // T from the header row and the legend
    int PlotWidth() const { return ClientW() - m_nRightMargin - m_nLeftMargin; }
    int PlotHeight() const { return ClientH() - m_nTopMargin - 40; }
    bool InPlot(const QPoint& p) const;
    int NearestIndex(float v) const;
    float Interpolate(CCurveBase& curve, float v) const;
    float* XData();

    // The whole picture into any painter.
    void DrawAll(QPainter& p);

    // Mouse operations as the handlers run them (client coordinates).
    void OnLButtonDown(const QPoint& p);
    void OnMouseMove(const QPoint& p);
    void OnLButtonUp(const QPoint& p);
    void OnRButtonDown(const QPoint& p);
    void Pan(const QPoint& start, const QPoint& p);
    void ZoomToRect(QPoint p1, QPoint p2);

    BOOL m_bCreated = FALSE;
    QString m_strXUnit = QStringLiteral("[ms]");
    QString m_strYUnit;
    platform::HWND m_hOwner = 0;
    float m_fXInterval = 1.0f;
    int m_nLeftMargin = 50;
    int m_nRightMargin = 50;
    int m_nTopMargin = 20;
    CCurveBase* m_pCurCurve = nullptr;
    std::vector<CCurveBase*> m_aCurves; // owned
    QPoint m_ptMouse;
    QPoint m_ptDragStart;
    int m_nSelCurve = -1;
    BOOL m_bShowNames = FALSE;
    BOOL m_bShowTitle = FALSE;
    BOOL m_bShowLegend = TRUE;
    BOOL m_bShowPoints = FALSE;
    BOOL m_bDragZoom = FALSE;
    int m_nMoveType = 0; // 0 none, 1 X, 2 Y, 3 both
    BOOL m_bShowTip = FALSE;
    int m_nXCount = 0;
    COLORREF m_clrGrid = 0x646464;
    COLORREF m_clrBack = 0;
    COLORREF m_clrText = 0xFFFFFF;
    float m_fXMax = 0;
    float m_fXMin = 0;
    float m_fSavedXMax = 0;
    float m_fSavedXMin = 0;
    BOOL m_bZoomed = FALSE;
    BOOL m_bShowCursors = FALSE;
    int m_nCursorStyle = 2;
    int m_nCursorA = 60;
    int m_nCursorB = 60;
    int m_nCursorTop = 40;
    int m_nCursorBottom = 40;
    BOOL m_bLinkCursors = FALSE;
    int m_nCursorGapX = 0;
    int m_nCursorGapY = 0;
    BOOL m_bButtonDown = FALSE;
    int m_nMouseState = 0; // 0 idle, 1 A, 2 B, 3 lower, 4 upper cursor, 5 zoom or pan
    int m_nMarkIndex = -1;
    QString m_strTitleLeft;
    QString m_strTitleCentre;
    BOOL m_bCtrlDown = FALSE;
    int m_nFixedCurves = 0;
    BOOL m_bWideTip = FALSE;
    BOOL m_bSnapTip = TRUE;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int ClientW() const { return width(); }
    int ClientH() const { return height() - 4; }
    int XToPixel(float x) const;
    int YToPixel(CCurveBase& curve, float v) const;
    float PixelToX(int px) const;
    void DrawYScale(QPainter& p, CCurveBase& curve, bool left, int columnLeft);
    void DrawXScale(QPainter& p);
    void DrawLegend(QPainter& p);
    void DrawTitle(QPainter& p);
    void DrawCurves(QPainter& p);
    void DrawCursor(QPainter& p, bool a);
    void DrawTip(QPainter& p);
    void Notify();

    std::unique_ptr<float[]> m_pXData; // made on first use
};

// "%0.1f" for precision 0 and others, "%0.2f" for 1, "%0.3f" for 2 and 3.
QString FormatValue(float value, int precision);

} // namespace scope
