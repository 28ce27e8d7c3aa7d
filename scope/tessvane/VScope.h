#pragma once
// Tessvane's oscilloscope drawing surface: draws the model of ScopeModel.h (four analog traces on a
// ten-by-ten grid with their scales, the DI and DO bit rows, a comparison waveform, the trigger
// marker, the cursors and the crosshair read-out) and turns the mouse into cursor drags,
// rubber-band zooms, scale-label edits and picks for the spectrum dialog.
#include "platform/WindowMessage.h"
#include "scope/TraceDrawing.h"
#include "scope/tessvane/ScopeModel.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class CMyEdit;
class QPainter;

namespace tessvane {

// The control's number in the scope view, and its scale editor's.
constexpr UINT IDC_SCOPE_VSCOPE = 48059;
constexpr UINT IDC_SCOPE_SCALE_EDIT = 1;

class CVScope : public QWidget, public platform::MessageReceiver, public CScopeModel
{
    Q_OBJECT
public:
    explicit CVScope(QWidget* parent = nullptr);
    ~CVScope() override;

    // A visible child of `parent` over `rect`, numbered `id`; the class and window names are not
    // used.
    BOOL Create(const QString& className, const QString& windowName, DWORD style, const RECT& rect,
                QWidget* parent, UINT id);

    // The in-place editor of a scale label; created on the first label click.
    CMyEdit* m_Edit = nullptr;

    // Operations for the owner; each repaints.
    void SetTimeWindow(int start, int end);
    void ScrollTo(int start);
    void ScrollLeft(int n);
    void ScrollRight(int n);
    void SetZoomMode(BOOL on);
    // Draws the control off screen and writes it as a 24-bit .bmp; a failure shows its message and
    // leaves no file.
    BOOL SaveBitmap(const QString& path);

    // The whole picture at the control's size, into any painter.
    void Draw(QPainter& p);
    QImage RenderImage();

    // The drawing steps, in the order Draw runs them.
    void DrawTraces(QPainter& p);
    void DrawMargins(QPainter& p);
    void DrawBitTraces(QPainter& p);
    void DrawBitMargins(QPainter& p);
    void DrawTimeGrid(QPainter& p);
    void DrawEvenGrid(QPainter& p);
    void DrawZoomGrid(QPainter& p);
    void DrawValueGrid(QPainter& p, bool zoom);
    void DrawTimeUnit(QPainter& p);
    void DrawBitGuides(QPainter& p);
    void DrawChannelNames(QPainter& p);
    void DrawBitNames(QPainter& p);
    void DrawTriggerMarker(QPainter& p);
    void DrawCursors(QPainter& p);
    void DrawCrosshair(QPainter& p);

    // The spectrum dialog's hand-over (by default the resonance dialog): called with a pick that
    // took at least one channel.
    using FftHandler = std::function<void(const FftPick&)>;
    void SetFftHandler(FftHandler handler) { m_onFft = std::move(handler); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // WM_EDIT_DONE: 0 when the typed value was taken, -1 otherwise.
    LRESULT OnEditDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SendToParent(UINT msg);
    void OpenEditor(const RECT& rect);
    void CloseEditor();
    void FinishBand(const QPoint& end);

    scope::RubberBand m_band;
    FftHandler m_onFft;
};

} // namespace tessvane
