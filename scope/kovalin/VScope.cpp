/*
 * Puts the scope plot on screen as a Qt widget and turns mouse, wheel, scroll bar, check box and
 * combo input into changes of the view. Handlers change the scope state first, repaint what it
 * affects, and send the parent a message when the visible part or a cursor may have moved. The
 * scroll bar and division combo only mirror that state, so code that updates them blocks their
 * signals to avoid feeding the change back. A left press chooses between a rubber band, a cursor
 * and a drag, and the move and release handlers carry that choice through.
 */
#include "VScope.h"

#include "DialogScopeFft.h"

#include "platform/kovalin/LangText.h"
#include "scope/BitmapFile.h"
#include "scope/TraceDrawing.h"

#include "platform/Colorref.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace kovalin {

CVScope::CVScope(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the tip could not follow
    // the pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);

    m_wndScroll = new QScrollBar(Qt::Horizontal, this);
    m_wndScroll->setObjectName(QString::number(IDC_SCOPE_SCROLL));
    connect(m_wndScroll, &QScrollBar::actionTriggered, this, &CVScope::OnScrollAction);

    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = new QCheckBox(QStringLiteral("- - -"), this);
        box->setObjectName(QString::number(IDC_SCOPE_CH1 + i));
        // Checked before the signal is connected, so OnChannelCheck does not run while the widget
        // is still being built.
        box->setChecked(true);
        box->setFocusPolicy(Qt::NoFocus);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { OnChannelCheck(i, on); });
        m_btnChannel[i] = box;
        // The channel borrows the pointer; the box itself belongs to this widget as its child.
        m_Channels[i].m_pLabel = box;
    }

    m_cmbDivision = new QComboBox(this);
    m_cmbDivision->setObjectName(QString::number(IDC_SCOPE_DIVISION));
    // The activated signal comes only from a user's choice, not from setCurrentIndex, so
    // SelectDivision does not lead back here.
    connect(m_cmbDivision, &QComboBox::activated, this, [this](int) { OnDivisionChanged(); });

    m_lblDivision = new QLabel(LoadResString(IDS_SCOPE_DIVISION_LABEL), this);
    m_lblDivision->setObjectName(QString::number(IDS_SCOPE_DIVISION_LABEL));
    m_lblDivision->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    SetScroll(0, 0, 10, 0);
    // The default action for a picked area; since it is a stored callback, it can be replaced or
    // emptied, and AnalyseResonance checks it before the call.
    m_onResonance = [this](const ResonancePick& pick) {
        RunResonanceDialog(this, pick.samples, pick.names, pick.colors, pick.period);
    };
}

CVScope::~CVScope()
{
    // The boxes are deleted as children of the widget, so the channels give up their borrowed
    // pointers first.
    for (CChannel& c : m_Channels)
        c.m_pLabel = nullptr;
}

void CVScope::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    SetClientSize(w, h);
    // The boxes take columns 2 to 5 of eight: at a width of 800 they start at 200, 300, 400 and
    // 500 and are 90 wide.
    const int q = w / 8;
    // The last 270 pixels of the bottom row are left to the label and the combo; in a narrower
    // window the bar shrinks to zero width rather than going negative.
    m_wndScroll->setGeometry(0, h - 18, std::max(0, w - 270), 18);
    m_lblDivision->setGeometry(w - 265, h - 18, 115, 18);
    m_cmbDivision->setGeometry(w - 140, h - 18, 134, 18);
    for (int i = 0; i < 4; ++i)
        m_btnChannel[i]->setGeometry((2 + i) * q, 2, std::max(0, q - 10), i == 3 ? 26 : 28);
}

void CVScope::paintEvent(QPaintEvent*)
{
    // Nothing thrown while painting may leave the event handler.
    try {
        // Colours are compared at each paint, so code that changes a channel's colour needs only a
        // repaint for its check box to follow.
        SyncCheckBoxColors();
        QPainter painter(this);
        Draw(painter);
        // The band is drawn here and not in RenderImage, so a saved picture does not contain it.
        m_band.Paint(painter);
    } catch (const std::exception& e) {
        platform::LogWarning(QStringLiteral("scope paint failed: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        platform::LogWarning(QStringLiteral("scope paint failed"));
    }
}

QImage CVScope::RenderImage()
{
    QImage image(std::max(0, width()), std::max(0, height()), QImage::Format_RGB32);
    // A zero width or height gives a null image, on which a painter cannot work.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Draw(painter);
    return image;
}

void CVScope::SyncCheckBoxColors()
{
    for (int i = 0; i < 4; ++i) {
        const COLORREF c = m_Channels[i].m_crColor;
        // Setting a palette asks for another repaint, so doing it unconditionally from the paint
        // handler would keep the widget repainting.
        if (m_boxColors[i] == c)
            continue;
        m_boxColors[i] = c;
        QPalette pal = m_btnChannel[i]->palette();
        const QColor color = ColorFromColorref(c);
        pal.setColor(QPalette::WindowText, color);
        pal.setColor(QPalette::ButtonText, color);
        pal.setColor(QPalette::Text, color);
        m_btnChannel[i]->setPalette(pal);
    }
}

void CVScope::SendToParent(UINT msg)
{
    // A parent that is no MessageReceiver, or no parent at all, makes the cast null and the
    // message is dropped.
    if (auto* receiver = dynamic_cast<platform::MessageReceiver*>(parentWidget()))
        platform::SendMessage(receiver, msg);
}

void CVScope::InvalidatePlot()
{
    // Repaints only between the 30 pixel top strip and the 18 pixel bottom row: a height of 400
    // leaves 352 rows.
    update(0, 30, width(), std::max(0, height() - 18 - 30));
}

void CVScope::OnScrollChanged()
{
    // Blocked because the bar is being set from m_scroll. The range goes in before the value, as
    // Qt clamps the value to the range in force.
    const QSignalBlocker block(m_wndScroll);
    m_wndScroll->setRange(m_scroll.nMin, m_scroll.Limit());
    m_wndScroll->setPageStep(std::max(1, m_scroll.nPage));
    m_wndScroll->setValue(m_scroll.nPos);
    m_wndScroll->setSliderPosition(m_scroll.nPos);
    m_wndScroll->setEnabled(!m_bZoomMode && !m_scroll.IsCovered());
}

void CVScope::OnChannelCheck(int channel, bool checked)
{
    m_Channels[channel].m_bVisible = checked ? TRUE : FALSE;
    // Channels 2 and 3 each have a bit channel beside them, which must be shown and hidden with
    // the same box.
    if (channel == 2)
        m_BitChannels[0].m_bVisible = m_Channels[channel].m_bVisible;
    if (channel == 3)
        m_BitChannels[1].m_bVisible = m_Channels[channel].m_bVisible;
    InvalidatePlot();
}

void CVScope::SetVisibleWindow(int first, int last)
{
    if (SetVisibleWindowValues(first, last))
        InvalidatePlot();
}

void CVScope::SetZoomMode(BOOL on)
{
    // Uses the new mode from the argument, since m_bZoomMode still holds the old one at this
    // point.
    m_wndScroll->setEnabled(!on && !m_scroll.IsCovered());
    // Compares truth, not value, so any non-zero BOOL counts as on and a repeated call with the
    // same mode changes nothing.
    if (on ? !m_bZoomMode : m_bZoomMode) {
        if (SetZoomModeValues(on))
            InvalidatePlot();
    }
}

void CVScope::ScrollChannelDown(int channel)
{
    ScrollChannel(channel, true);
    InvalidatePlot();
}

void CVScope::ScrollChannelUp(int channel)
{
    ScrollChannel(channel, false);
    InvalidatePlot();
}

void CVScope::FillDivisionCombo()
{
    const QSignalBlocker block(m_cmbDivision);
    m_cmbDivision->clear();
    // Entry 0 carries -1, the value for all samples; the others carry their samples per division
    // as item data.
    m_cmbDivision->addItem(QStringLiteral("ALL"), -1);
    // The text is the sample period times the step: a period of 0.125 and a step of 100 read
    // "12.500 ms". A changed period therefore needs the list filled again.
    for (int n : kDivisionSteps)
        m_cmbDivision->addItem(QString::asprintf("%.3f ms", m_dSamplePeriod * n), n);
    SelectDivision(100);
}

void CVScope::SelectDivision(int n)
{
    const QSignalBlocker block(m_cmbDivision);
    const int index = m_cmbDivision->findData(n);
    // A value that is not in the list gives -1 from findData and shows entry 0, "ALL".
    m_cmbDivision->setCurrentIndex(index > 0 ? index : 0);
}

void CVScope::ShowAllSamples()
{
    // Sample indexes start at 0, so the last one is the count minus 1. The present position is
    // passed on rather than reset.
    SetScroll(0, GetMaxSampleCount() - 1, kAllSamplesPage, m_scroll.nPos);
    SelectDivision(-1);
}

void CVScope::ResetDivision()
{
    // Matches the entry that FillDivisionCombo selects; that selection is silent and would not set
    // the value itself.
    m_nSamplesPerDiv = 100;
    FillDivisionCombo();
    update();
}

void CVScope::OnDivisionChanged()
{
    const int index = m_cmbDivision->currentIndex();
    // The samples per division come from the item's data: the text is rounded to 1 us.
    const int n = index <= 0 ? -1 : m_cmbDivision->itemData(index).toInt();
    ApplyDivision(n);
    InvalidatePlot();
    SendToParent(WM_SCOPE_VIEW_CHANGED);
}

void CVScope::OnHScroll(int code, int position)
{
    // The plot is repainted only when the scroll reports a change, but the parent is told either
    // way.
    if (HScroll(code, position))
        InvalidatePlot();
    if (parentWidget())
        SendToParent(WM_SCOPE_VIEW_CHANGED);
}

// Qt emits this signal after moving the slider position but before changing the bar's value, so
// the step can still be replaced by the scope's own scrolling.
void CVScope::OnScrollAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        OnHScroll(SB_LINERIGHT, 0);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        OnHScroll(SB_LINELEFT, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        OnHScroll(SB_PAGERIGHT, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        OnHScroll(SB_PAGELEFT, 0);
        break;
    case QAbstractSlider::SliderMove:
        // Only a thumb drag needs a position, and it must come from sliderPosition because value
        // still holds the old one.
        OnHScroll(SB_THUMBTRACK, m_wndScroll->sliderPosition());
        break;
    default:
        break;
    }
    // The bar shows our position, not the one it stepped to itself.
    m_wndScroll->setSliderPosition(m_scroll.nPos);
}

void CVScope::FinishBand(const QPoint& end)
{
    // Taken before Finish ends the band, since the branch below depends on it.
    const scope::RubberBand::Kind kind = m_band.GetKind();
    RECT r{};
    const bool taken = m_band.Finish(end.x(), end.y(), r);
    // Repaints the whole widget even when the band was not accepted, so its outline disappears.
    update();
    if (!taken)
        return;
    if (kind == scope::RubberBand::Dotted) {
        AnalyseResonance(r);
        return;
    }
    if (ZoomToRect(r))
        InvalidatePlot();
    // With cursor mode 1 or 2 the parent is told even when the zoom changed nothing.
    if (m_nCursorMode == 1 || m_nCursorMode == 2)
        SendToParent(WM_SCOPE_VIEW_CHANGED);
}

void CVScope::AnalyseResonance(const RECT& rect)
{
    ResonancePick pick;
    // When nothing could be collected from the rectangle, the callback is not run.
    if (!CollectPick(rect, pick))
        return;
    if (m_onResonance)
        m_onResonance(pick);
}

void CVScope::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    if (event->button() == Qt::RightButton) {
        // The right-click message goes out before the view-changed one, so the parent can react to
        // the click first.
        SendToParent(WM_SCOPE_RIGHT_CLICK);
        if (m_nCursorMode == 1 || m_nCursorMode == 2)
            SendToParent(WM_SCOPE_VIEW_CHANGED);
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The layout is refreshed first because the hit test and the plot and scale rectangles below
    // depend on it.
    ComputeLayout();
    m_nCursorHit = HitTestCursor(x, y);
    // Pick mode comes first and ignores a cursor under the pointer. In zoom mode and for a plain
    // drag, a hit cursor takes the press instead.
    if (m_bPickMode) {
        if (PtInRect(m_rcPlot, x, y)) {
            m_band.Start(scope::RubberBand::Dotted, x, y);
        }
    } else if (m_bZoomMode) {
        if (m_nCursorHit == 0 && PtInRect(m_rcPlot, x, y)) {
            m_band.Start(scope::RubberBand::Solid, x, y);
        }
    } else if (m_nCursorHit == 0) {
        m_ptDrag = POINT{x, y};
        bool inColumn = PtInRect(m_rcPlot, x, y);
        // A press on a channel's scale column also starts a drag; mouseMoveEvent then moves that
        // channel alone.
        for (const CChannel& c : m_Channels)
            inColumn = inColumn || PtInRect(c.m_rcScale, x, y);
        if (inColumn) {
            m_bDragging = TRUE;
            setCursor(Qt::PointingHandCursor);
        }
    }
    QWidget::mousePressEvent(event);
}

void CVScope::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The band has to be finished before the state below is cleared; releasing the button also
        // drops the hit cursor and ends a drag.
        if (m_band.Active())
            FinishBand(event->position().toPoint());
        m_ptDrag = POINT{-1, -1};
        m_nCursorHit = 0;
        m_bDragging = FALSE;
        setCursor(Qt::ArrowCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void CVScope::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    if (m_band.Active()) {
        // The rubber band owns the mouse until the button is released.
        m_band.Move(x, y);
        update();
        return;
    }
    DragCursor(x, y);
    // m_nCursorHit is set by the press and cleared by the release, so the parent is told only
    // while a cursor is being held.
    if (m_nCursorMode != 0 && m_nCursorHit != 0) {
        SendToParent(WM_SCOPE_VIEW_CHANGED);
        InvalidatePlot();
    }
    if (m_bTipMode) {
        // Only x is checked against the plot, both edges excluded; outside, the tip point becomes
        // -1, -1.
        m_ptTip = (m_rcPlot.left < x && x < m_rcPlot.right) ? POINT{x, y} : POINT{-1, -1};
        InvalidatePlot();
    }
    if (m_bDragging) {
        // Movement is measured from the previous event, as m_ptDrag is renewed below: x going 100,
        // 105, 112 gives steps of 5 and 7.
        const int dx = x - m_ptDrag.x;
        const int dy = y - m_ptDrag.y;
        bool done = false;
        for (int i = 0; i < 4 && !done; ++i) {
            if (PtInRect(m_Channels[i].m_rcScale, m_ptDrag)) {
                ShiftChannel(i, dy);
                InvalidatePlot();
                done = true;
            }
        }
        // A drag in the plot moves the four channels together vertically and pans in time; the
        // parent hears only of a pan that took effect.
        if (!done && PtInRect(m_rcPlot, m_ptDrag)) {
            for (int i = 0; i < 4; ++i)
                ShiftChannel(i, dy);
            InvalidatePlot();
            if (Pan(dx)) {
                InvalidatePlot();
                SendToParent(WM_SCOPE_VIEW_CHANGED);
            }
        }
        m_ptDrag = POINT{x, y};
    }
    QWidget::mouseMoveEvent(event);
}

void CVScope::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send parts of a notch, which add up here: three deltas of 50 give
    // one notch and leave 30 for the next event.
    m_nWheelDelta += event->angleDelta().y();
    const QPoint at = event->position().toPoint();
    // 120 units make one notch.
    while (m_nWheelDelta >= 120 || m_nWheelDelta <= -120) {
        const bool up = m_nWheelDelta > 0;
        m_nWheelDelta += up ? -120 : 120;
        OnWheelNotch(up, at.x(), at.y());
    }
    event->accept();
}

void CVScope::OnWheelNotch(bool up, int x, int y)
{
    // Both zooms are offered the notch with the pointer position, and each reports whether it
    // changed anything.
    if (WheelValueZoom(up, x, y))
        InvalidatePlot();
    if (WheelTimeZoom(up, x, y)) {
        // Time zoom changes the samples per division, so the combo is brought in line; a value it
        // does not list shows as "ALL".
        SelectDivision(m_nSamplesPerDiv);
        InvalidatePlot();
        SendToParent(WM_SCOPE_VIEW_CHANGED);
    }
}

bool CVScope::SaveAsBitmap(const QString& path)
{
    // An empty widget passes a null image on, so the save helper still runs and its result is
    // returned.
    const QImage image = width() > 0 && height() > 0 ? RenderImage() : QImage();
    update();
    return scope::SaveBitmapShowingFailure(image, path, this);
}

} // namespace kovalin
