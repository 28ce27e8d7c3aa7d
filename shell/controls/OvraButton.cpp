#include "shell/controls/OvraButton.h"

#include "shell/controls/ControlTarget.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {

// The corners of a triangle shape inside w x h.
QPolygon TrianglePoints(int shape, int w, int h)
{
    switch (shape) {
    case COvraButton::ShapeTriangleLeft:
        return QPolygon({QPoint(0, h / 2), QPoint(w, 0), QPoint(w, h)});
    case COvraButton::ShapeTriangleUp:
        return QPolygon({QPoint(w / 2, 0), QPoint(0, h), QPoint(w, h)});
    case COvraButton::ShapeTriangleRight:
        return QPolygon({QPoint(0, 0), QPoint(0, h), QPoint(w, h / 2)});
    default:
        return QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w / 2, h)});
    }
}

bool IsTriangle(int shape)
{
    return shape >= COvraButton::ShapeTriangleLeft && shape <= COvraButton::ShapeTriangleDown;
}

QRect CircleRect(const QRect& r)
{
    const int side = std::min(r.width(), r.height());
    QRect square(0, 0, side, side);
    square.moveCenter(r.center());
    return square;
}

QColor Darker(COLORREF c, int dr, int dg, int db)
{
    return QColor(std::max(0, GetRValue(c) - dr), std::max(0, GetGValue(c) - dg),
                  std::max(0, GetBValue(c) - db));
}

QColor Blend(const QColor& a, const QColor& b, int step, int steps)
{
    auto mix = [&](int x, int y) { return x + (y - x) * step / steps; };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

} // namespace

COvraButton::COvraButton(QWidget* parent) : QPushButton(parent)
{
    setFont(m_style.m_font);
    connect(this, &QPushButton::clicked, this, &COvraButton::Notify);
}

int COvraButton::StateOf(bool pressed, bool focused, bool enabled)
{
    if (pressed)
        return COvraControls::Pressed;
    if (focused)
        return COvraControls::Focused;
    if (!enabled)
        return COvraControls::Disabled;
    return COvraControls::Normal;
}

void COvraButton::SetShape(int shape)
{
    m_nShape = shape;
    ApplyShape();
    update();
}

void COvraButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    ApplyShape(); // the shape follows the button's size
}

QPainterPath COvraButton::ShapeOutline() const
{
    // Vertices on the outermost pixels, so the one-pixel border lies inside the window.
    const QRect inside = rect().adjusted(0, 0, -1, -1);
    QPainterPath path;
    if (IsTriangle(m_nShape)) {
        path.addPolygon(QPolygonF(TrianglePoints(m_nShape, inside.width(), inside.height())));
        path.closeSubpath();
    } else if (m_nShape == ShapeRoundRect) {
        path.addRoundedRect(QRectF(inside), width() / 12.0, height() / 12.0);
    } else if (m_nShape == ShapeCircle) {
        path.addEllipse(QRectF(CircleRect(inside)));
    } else if (m_nShape == ShapeEllipse) {
        path.addEllipse(QRectF(inside));
    }
    // Through the pixel centres: an aliased one-pixel stroke then covers the outermost pixels.
    path.translate(0.5, 0.5);
    return path;
}

void COvraButton::ApplyShape()
{
    const QPainterPath outline = ShapeOutline();
    if (outline.isEmpty() || width() <= 0 || height() <= 0) {
        m_region = QRegion();
        clearMask();
        return;
    }
    // The window is the outline filled and stroked as the border draws it.
    QImage cut(size(), QImage::Format_ARGB32);
    cut.fill(Qt::transparent);
    QPainter p(&cut);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawPath(outline);
    p.end();
    m_region = QRegion(QBitmap::fromImage(cut.createAlphaMask()));
    setMask(m_region);
}

void COvraButton::SetGradientColours(COLORREF a, COLORREF b)
{
    m_crGradientA = a;
    m_crGradientB = b;
    update();
}

void COvraButton::SetPenWidth(int width)
{
    m_nPenWidth = std::max(1, width);
    update();
}

void COvraButton::SetUseBitmaps(BOOL use, int layout)
{
    m_bUseBitmaps = use;
    m_nBitmapLayout = layout;
    update();
}

void COvraButton::CreateStateBitmaps()
{
    for (auto& bitmap : m_bitmaps)
        if (!bitmap)
            bitmap.emplace();
}

BOOL COvraButton::SetStateBitmap(const QString& path, int state)
{
    if (state < 0 || state >= static_cast<int>(m_bitmaps.size()))
        return FALSE;
    CreateStateBitmaps();
    QImage image;
    const bool loaded = image.load(path, "BMP");
    m_bitmaps[state] = loaded ? image : QImage();
    update();
    return loaded ? TRUE : FALSE;
}

QImage COvraButton::StateBitmap(int state) const
{
    if (state < 0 || state >= static_cast<int>(m_bitmaps.size()) || !m_bitmaps[state])
        return QImage();
    return *m_bitmaps[state];
}

void COvraButton::Notify()
{
    const int id = GetDlgCtrlID(this);
    const platform::HWND target = ParentReceiver(this);
    const auto wParam = static_cast<WPARAM>(id);
    platform::PostMessage(target, WM_OVRA_CLICKED, wParam, 0);
    if (id >= 8208 && id <= 8211)
        platform::PostMessage(target, WM_OVRA_TOOL_CLICKED, wParam, 0);
    if ((id >= 8448 && id <= 8703) || (id >= 12288 && id <= 12543))
        platform::PostMessage(target, WM_OVRA_RANGE_CLICKED, wParam, 0);
    if (id >= 8192 && id <= 8195) {
        // The window that takes the button's messages is the one to close; queued after the posts.
        QWidget* parent = parentWidget();
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (dynamic_cast<platform::MessageReceiver*>(w)) {
                parent = w;
                break;
            }
        if (parent)
            QMetaObject::invokeMethod(parent, &QWidget::close, Qt::QueuedConnection);
    }
}

void COvraButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Draw(p, CurrentState());
}

void COvraButton::Draw(QPainter& p, int state)
{
    p.save();
    QRect content = rect().adjusted(3, 3, -3, -3);
    if (m_nShape == ShapeDefault) {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        option.state &= ~(QStyle::State_Sunken | QStyle::State_HasFocus | QStyle::State_Enabled);
        if (state == COvraControls::Pressed)
            option.state |= QStyle::State_Sunken;
        if (state != COvraControls::Disabled)
            option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
        content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        DrawContent(p, state, content);
        if (state == COvraControls::Focused) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    } else {
        // The window is cut to the shape; the background stays inside it also where no mask
        // applies (drawn into an image).
        p.save();
        if (!m_region.isEmpty())
            p.setClipRegion(m_region, Qt::IntersectClip);
        DrawGradient(p, rect());
        p.restore();
        DrawBorder(p, state);
        DrawContent(p, state, content);
    }
    p.restore();
}

void COvraButton::DrawGradient(QPainter& p, const QRect& r) const
{
    // At most 255 bands, one per pixel row on lower buttons.
    const int steps = std::max(1, std::min(255, r.height()));
    const QColor a = ColorFromColorref(m_crGradientA);
    const QColor b = ColorFromColorref(m_crGradientB);
    for (int i = 0; i < steps; ++i) {
        const int top = r.top() + i * r.height() / steps;
        const int bottom = r.top() + (i + 1) * r.height() / steps;
        p.fillRect(QRect(r.left(), top, r.width(), std::max(1, bottom - top)), Blend(a, b, i, steps));
    }
}

void COvraButton::DrawBorder(QPainter& p, int state) const
{
    const QRect r = rect();
    const QRect inside = r.adjusted(0, 0, -1, -1);
    const QColor face = ColorFromColorref(m_style.m_bkColor[state]);
    QPen pen(ColorFromColorref(m_style.m_frameColor[state]), m_nPenWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(face);
    switch (m_nShape) {
    case ShapeTriangleLeft:
    case ShapeTriangleUp:
    case ShapeTriangleRight:
    case ShapeTriangleDown:
    case ShapeRoundRect:
    case ShapeEllipse:
        p.drawPath(ShapeOutline());
        break;
    case ShapeGradientFrame: {
        // A frame shading from the darkened face outside to the face inside, a white and black 3-D
        // edge, and the gradient within.
        constexpr int kFrame = 4;
        const QColor dark = Darker(m_style.m_bkColor[state], 20, 30, 40);
        p.setBrush(Qt::NoBrush);
        for (int k = 0; k < kFrame; ++k) {
            p.setPen(QPen(Blend(dark, face, k, kFrame), 1));
            p.drawRect(inside.adjusted(k, k, -k, -k));
        }
        const QRect edge = inside.adjusted(kFrame, kFrame, -kFrame, -kFrame);
        p.setPen(Qt::white);
        p.drawLine(edge.topLeft(), edge.topRight());
        p.drawLine(edge.topLeft(), edge.bottomLeft());
        p.setPen(Qt::black);
        p.drawLine(edge.bottomLeft(), edge.bottomRight());
        p.drawLine(edge.topRight(), edge.bottomRight());
        DrawGradient(p, edge.adjusted(1, 1, 0, 0));
        break;
    }
    case ShapeCircle: {
        const QRect outer = CircleRect(inside);
        p.setBrush(ColorFromColorref(kCircleOuter));
        p.drawEllipse(outer);
        const int inset = std::max(2, outer.width() / 6);
        p.setBrush(ColorFromColorref(state == COvraControls::Disabled ? kCircleInnerDisabled : kCircleInner));
        p.drawEllipse(outer.adjusted(inset, inset, -inset, -inset));
        break;
    }
    case ShapeNone:
        break;
    default:
        p.drawRect(inside);
        break;
    }
}

void COvraButton::DrawContent(QPainter& p, int state, const QRect& area) const
{
    QRect textArea = area;
    const QImage bitmap = m_bUseBitmaps ? StateBitmap(state) : QImage();
    if (!bitmap.isNull()) {
        QImage shown = bitmap.convertToFormat(QImage::Format_ARGB32);
        if (m_nBitmapLayout == BitmapTransparent) {
            const QRgb key = ColorFromColorref(kTransparentColour).rgb();
            for (int y = 0; y < shown.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
                for (int x = 0; x < shown.width(); ++x)
                    if ((line[x] | 0xFF000000u) == key)
                        line[x] = 0;
            }
        }
        QRect place(QPoint(0, 0), shown.size());
        if (text().isEmpty()) {
            place.moveCenter(area.center());
        } else {
            place.moveLeft(area.left());
            place.moveTop(area.top() + (area.height() - shown.height()) / 2);
            textArea.setLeft(place.right() + 4);
        }
        p.drawImage(place, shown);
    }
    p.setPen(ColorFromColorref(m_style.m_textColor[state]));
    p.setFont(m_style.m_font);
    p.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
