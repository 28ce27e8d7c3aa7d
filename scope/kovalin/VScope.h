#pragma once
// The oscilloscope trace control: draws the model of ScopeModel.h (four analog traces, the traced
// DI/DO bits, grid, scales, names, trigger mark, cursors and tip) and turns mouse, wheel, scroll
// bar, channel check boxes and the division combo into window operations.
#include "ScopeModel.h"
#include "scope/TraceDrawing.h"

#include "platform/WindowMessage.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QScrollBar;

namespace kovalin {

// Sent (synchronously) to the parent window.
constexpr UINT WM_SCOPE_VIEW_CHANGED = 5024;
constexpr UINT WM_SCOPE_RIGHT_CLICK = 5025;

// Control numbers of the children (each child's objectName).
constexpr int IDC_SCOPE_SCROLL = 4660;
constexpr int IDC_SCOPE_CH1 = 4661; // 4661..4664
constexpr int IDC_SCOPE_DIVISION = 4665;
constexpr int IDS_SCOPE_DIVISION_LABEL = 37123;
constexpr int IDS_SCOPE_TIP_TIME = 37124;

class CVScope : public QWidget, public CScopeModel
{
    Q_OBJECT
public:
    explicit CVScope(QWidget* parent = nullptr);
    ~CVScope() override;

    // The whole picture at the control's size, into any painter.
    void Draw(QPainter& painter);
    // The picture as an image of the client size.
    QImage RenderImage();

    // The drawing steps, in the order Draw runs them.
    void DrawTraces(QPainter& p);
    void DrawZoomTraces(QPainter& p);
    void DrawMargins(QPainter& p);
    void DrawBitTraces(QPainter& p);
    void DrawZoomBitTraces(QPainter& p);
    void DrawBitBandMargins(QPainter& p);
    void DrawTimeGrid(QPainter& p);
    void DrawValueScales(QPainter& p, bool zoom);
    void DrawFixedGrid(QPainter& p);
    void DrawZoomTimeGrid(QPainter& p);
    void DrawTimeUnit(QPainter& p);
    void DrawBitBand(QPainter& p);
    void DrawChannelNames(QPainter& p);
    void DrawBitNames(QPainter& p);
    void DrawTriggerMark(QPainter& p);
    void DrawCursors(QPainter& p);
    void DrawTip(QPainter& p);
    void DrawZoomTip(QPainter& p);

    // Operations for the owners.
    void SetVisibleWindow(int first, int last);
    void SetZoomMode(BOOL on);
    void ScrollChannelDown(int channel);
    void ScrollChannelUp(int channel);
    void FillDivisionCombo();
    void SelectDivision(int n);
    void ShowAllSamples();
    void ResetDivision();
    // Writes the picture as a 24-bit .bmp; a failure shows its message and leaves no file.
    bool SaveAsBitmap(const QString& path);
    void InvalidatePlot();

    // The resonance hand-over: called with the picked stretch when a pick collected samples; by
    // default it runs the resonance dialog (DialogScopeFft.h) modally.
    using ResonanceHandler = std::function<void(const ResonancePick&)>;
    void SetResonanceHandler(ResonanceHandler handler) { m_onResonance = std::move(handler); }

    // Handlers (public so that owners and tests can drive them like the messages).
    void OnDivisionChanged();
    void OnHScroll(int code, int position);
    void OnChannelCheck(int channel, bool checked);
    void AnalyseResonance(const RECT& rect);

    QScrollBar* ScrollBar() const { return m_wndScroll; }
    QComboBox* DivisionCombo() const { return m_cmbDivision; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void OnScrollChanged() override;

private:
    void SendToParent(UINT msg);
    void SyncCheckBoxColors();
    void OnScrollAction(int action);
    void OnWheelNotch(bool up, int x, int y);
    void FinishBand(const QPoint& end);
    void DrawTipBox(QPainter& p, const QStringList& names, const QStringList& values, int mx, int my);
    void DrawTipLine(QPainter& p, double s, double x0, double x1);

    QScrollBar* m_wndScroll = nullptr;
    QCheckBox* m_btnChannel[4] = {};
    QComboBox* m_cmbDivision = nullptr;
    QLabel* m_lblDivision = nullptr;

    scope::RubberBand m_band;
    int m_nWheelDelta = 0;
    COLORREF m_boxColors[4] = {~0u, ~0u, ~0u, ~0u};
    ResonanceHandler m_onResonance;
};

} // namespace kovalin
