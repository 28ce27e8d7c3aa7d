/*
 * Turns mouse, key and editor events into changes of the scope model, then repaints or tells the
 * parent. A left press is tested in a fixed order: running rubber band, scale label, spectrum
 * pick, zoom band. Releasing the button passes a running band to FinishBand, which ends in a
 * spectrum pick or a zoom. The scale editor is opened by a press on a label and its text is
 * applied in OnEditDone. Screen painting and bitmap saving both go through Draw.
 */
#include "scope/tessvane/VScope.h"

#include "platform/Log.h"
#include "scope/BitmapFile.h"
#include "scope/TraceDrawing.h"
#include "scope/tessvane/DialogScopeFft.h"
#include "shell/controls/MyEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace tessvane {

CVScope::CVScope(QWidget* parent) : QWidget(parent), platform::MessageReceiver(this)
{
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    setObjectName(QString::number(IDC_SCOPE_VSCOPE));
    m_onFft = [this](const FftPick& pick) { RunResonanceDialog(this, pick.values, pick.names, pick.period); };
}

CVScope::~CVScope()
{
    DetachReceiver();
}

BOOL CVScope::Create(const QString&, const QString&, DWORD, const RECT& rect, QWidget* parent, UINT id)
{
    setParent(parent);
    setGeometry(rect.left, rect.top, RectWidth(rect), RectHeight(rect));
    setObjectName(QString::number(id));
    setCursor(Qt::ArrowCursor);
    show();
    return TRUE;
}

void CVScope::SendToParent(UINT msg)
{
    // A missing parent, or one that is no message receiver, makes the cast null and the message is
    // dropped.
    if (auto* receiver = dynamic_cast<platform::MessageReceiver*>(parentWidget()))
        platform::SendMessage(receiver, msg);
}

void CVScope::SetTimeWindow(int start, int end)
{
    SetTimeWindowValues(start, end);
    update();
}

void CVScope::ScrollTo(int start)
{
    // The end must move first, because the distance is measured from the old start. A window of
    // 100 to 600 scrolled to 250 becomes 250 to 750; with the lines swapped the distance would be
    // 0 and the end would stay behind.
    m_nEnd += start - m_nStart;
    m_nStart = start;
    update();
}

void CVScope::ScrollLeft(int n)
{
    m_nStart -= n;
    m_nEnd -= n;
    update();
}

void CVScope::ScrollRight(int n)
{
    m_nStart += n;
    m_nEnd += n;
    update();
}

void CVScope::SetZoomMode(BOOL on)
{
    if (SetZoomModeValues(on))
        update();
}

BOOL CVScope::SaveBitmap(const QString& path)
{
    const QImage image = width() > 0 && height() > 0 ? RenderImage() : QImage();
    update();
    return scope::SaveBitmapShowingFailure(image, path, this) ? TRUE : FALSE;
}

QImage CVScope::RenderImage()
{
    QImage image(std::max(0, width()), std::max(0, height()), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Draw(painter);
    return image;
}

void CVScope::paintEvent(QPaintEvent*)
{
    // Nothing thrown while painting may leave the event handler.
    try {
        QPainter painter(this);
        Draw(painter);
        // The band is painted here and not in Draw, so it lies over the picture on screen and
        // stays out of saved bitmaps.
        m_band.Paint(painter);
    } catch (const std::exception& e) {
        platform::LogWarning(QStringLiteral("scope paint failed: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        platform::LogWarning(QStringLiteral("scope paint failed"));
    }
}

LRESULT CVScope::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_EDIT_DONE)
        return OnEditDone();
    return 0;
}

void CVScope::OpenEditor(const RECT& rect)
{
    // Made once as a child of this widget, then hidden and shown again rather than deleted.
    if (!m_Edit) {
        m_Edit = new CMyEdit(this);
        m_Edit->setObjectName(QString::number(IDC_SCOPE_SCALE_EDIT));
        m_Edit->SetReceiver(GetSafeHwnd());
        m_Edit->setFrame(true);
    }
    m_Edit->setGeometry(rect.left, rect.top, RectWidth(rect), RectHeight(rect));
    m_Edit->show();
    m_Edit->setText(ScaleEditText());
    m_Edit->selectAll();
    m_Edit->setFocus();
}

void CVScope::CloseEditor()
{
    m_Edit->hide();
    m_Edit->setGeometry(0, 0, 0, 0);
}

LRESULT CVScope::OnEditDone()
{
    // A press elsewhere sends WM_EDIT_DONE whether or not an edit is open, so this is often
    // reached with no editor or a hidden one. The test also keeps CloseEditor from using a null
    // m_Edit.
    if (!m_Edit || !m_Edit->isVisible())
        return -1;
    switch (ApplyScaleEdit(m_Edit->text())) {
    case ScaleEdit::Dropped:
        CloseEditor();
        return -1;
    // The editor stays open with the typed text, so it can be corrected.
    case ScaleEdit::Refused:
        return -1;
    case ScaleEdit::Applied:
        break;
    }
    CloseEditor();
    update();
    return 0;
}

void CVScope::FinishBand(const QPoint& end)
{
    const scope::RubberBand::Kind kind = m_band.GetKind();
    RECT r{};
    const bool taken = m_band.Finish(end.x(), end.y(), r);
    // Repaints even when the band is not taken, which removes its last outline from the screen.
    update();
    if (!taken)
        return;
    if (kind == scope::RubberBand::Dotted) {
        FftPick pick;
        if (CollectFftPick(r, pick) && m_onFft)
            m_onFft(pick);
        return;
    }
    if (ZoomToRect(r))
        update();
    // The parent is told even if the zoom was not carried out.
    if (m_nCursorKind == 1 || m_nCursorKind == 2)
        SendToParent(WM_SCOPE_CURSOR_CHANGED);
}

void CVScope::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_band.Active()) {
        // Any other button cancels the rubber band, as the tracker does.
        if (event->button() != Qt::LeftButton) {
            m_band.Cancel();
            update();
        }
        return;
    }
    if (event->button() == Qt::RightButton) {
        SendToParent(WM_SCOPE_RBUTTON_DOWN);
        if (m_nCursorKind == 1 || m_nCursorKind == 2)
            SendToParent(WM_SCOPE_CURSOR_CHANGED);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The hit tests below work on the layout, which may be out of date if the model changed since
    // the last paint.
    CalcLayout();
    m_nDragCursor = HitTestCursor(at.x(), at.y());
    // Scale labels can be edited in the normal view only, neither zoomed nor continuous.
    if (!m_bZoomMode && !m_bContinuous) {
        int channel = 0, label = -1;
        RECT rect{};
        if (HitTestScaleLabel(at.x(), at.y(), channel, label, rect)) {
            m_nEditChannel = channel;
            m_nEditLabel = label;
            OpenEditor(rect);
            return;
        }
        // A click elsewhere commits an open edit.
        platform::SendMessage(this, WM_EDIT_DONE);
    }
    // Comes before the zoom test, so with both modes on the band is a spectrum pick.
    if (m_bFftSelect) {
        m_band.Start(scope::RubberBand::Dotted, at.x(), at.y());
        return;
    }
    // A press that grabbed a cursor drags it; the zoom band starts only when no cursor was hit.
    if (m_bZoomMode && m_nDragCursor == 0) {
        m_band.Start(scope::RubberBand::Solid, at.x(), at.y());
    }
}

void CVScope::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_band.Active())
            FinishBand(event->position().toPoint());
        // Cleared on each left release, so later moves no longer count as a drag.
        m_nDragCursor = 0;
    }
    QWidget::mouseReleaseEvent(event);
}

void CVScope::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_band.Active()) {
        // The rubber band owns the mouse until the button is released.
        m_band.Move(at.x(), at.y());
        update();
        return;
    }
    DragCursor(at.x(), at.y());
    if (m_nCursorKind != 0 && m_nDragCursor != 0) {
        SendToParent(WM_SCOPE_CURSOR_CHANGED);
        update();
    }
    if (m_bCrosshair) {
        // Only x is tested, with both plot edges excluded; outside them the point is set to (-1,
        // -1).
        const bool inside = m_rcPlot.left < at.x() && at.x() < m_rcPlot.right;
        m_ptCrosshair = inside ? POINT{at.x(), at.y()} : POINT{-1, -1};
        update();
    }
}

void CVScope::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken only while a band runs; otherwise it goes on to the base class like other
    // keys.
    if (event->key() == Qt::Key_Escape && m_band.Active()) {
        m_band.Cancel();
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tessvane
