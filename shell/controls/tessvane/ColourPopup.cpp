#include "shell/controls/tessvane/ColourPopup.h"

#include "platform/Colorref.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <qdrawutil.h>

namespace tessvane {

const std::array<COLORREF, CColourPopup::kColours> CColourPopup::kColourTable = {
    RGB(0, 0, 0),       RGB(165, 42, 0),    RGB(0, 64, 64),     RGB(0, 85, 0),      RGB(0, 0, 94),
    RGB(0, 0, 139),     RGB(75, 0, 130),    RGB(40, 40, 40),    RGB(139, 0, 0),     RGB(255, 104, 32),
    RGB(139, 139, 0),   RGB(0, 147, 0),     RGB(56, 142, 142),  RGB(0, 0, 255),     RGB(123, 123, 192),
    RGB(102, 102, 102), RGB(255, 0, 0),     RGB(255, 173, 91),  RGB(50, 205, 50),   RGB(60, 179, 113),
    RGB(127, 255, 212), RGB(125, 158, 192), RGB(128, 0, 128),   RGB(127, 127, 127), RGB(255, 192, 203),
    RGB(255, 215, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(64, 224, 208),  RGB(192, 255, 255),
    RGB(72, 0, 72),     RGB(192, 192, 192), RGB(255, 228, 225), RGB(210, 180, 140), RGB(255, 255, 224),
    RGB(152, 251, 152), RGB(175, 238, 238), RGB(104, 131, 139), RGB(230, 230, 250), RGB(255, 255, 255)};

int CColourPopup::TableIndex(COLORREF colour)
{
    for (int i = 0; i < kColours; ++i)
        if (kColourTable[i] == colour)
            return i;
    return -1;
}

QPoint CColourPopup::PlaceOnScreen(QPoint anchor, QSize size, const QRect& screen, int pickerTop)
{
    QRect r(anchor, size);
    if (!screen.isValid())
        return r.topLeft();
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.bottom() > screen.bottom())
        r.moveBottom(pickerTop - 1);
    return r.topLeft();
}

CColourPopup::CColourPopup(QWidget* owner, platform::HWND picker, QPoint anchor, int pickerTop,
                           COLORREF initial, const QString& extraText)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_picker(picker), m_crInitial(initial),
      m_nInitialIndex(TableIndex(initial)), m_bHasExtra(!extraText.isEmpty()), m_strExtra(extraText),
      m_font(QApplication::font())
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(m_font);
    if (m_nBoxSize < 2 * m_nMargin + 7)
        m_nBoxSize = 2 * m_nMargin + 7;
    for (int i = 0; i < kColours; ++i)
        m_names << GetLangString(QStringLiteral("IDS_ColourPopup_%1").arg(i + 1));

    int width = kColumns * m_nBoxSize + 2 * m_nMargin;
    int height = kRows * m_nBoxSize + 2 * m_nMargin;
    m_nCellsTop = m_nMargin;
    if (m_bHasExtra) {
        const QFontMetrics fm(m_font);
        const int area = fm.height() + 4 * m_nMargin + 2;
        width = std::max(width, fm.horizontalAdvance(m_strExtra) + 2 * m_nMargin);
        m_rcExtra = QRect(m_nMargin, m_nMargin, width - 2 * m_nMargin, fm.height() + 2 * m_nMargin);
        m_rcSeparator = QRect(m_nMargin, m_nMargin + area - 2, width - 2 * m_nMargin, 2);
        m_nCellsTop = m_nMargin + area + m_nMargin;
        height += area + m_nMargin;
    }
    resize(width, height);
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(PlaceOnScreen(anchor, size(), screen ? screen->availableGeometry() : QRect(), pickerTop));

    if (m_nInitialIndex >= 0) {
        m_nCurrentRow = m_nInitialIndex / kColumns;
        m_nCurrentCol = m_nInitialIndex % kColumns;
    }
    show();
}

QRect CColourPopup::CellRect(int row, int col) const
{
    return QRect(m_nMargin + col * m_nBoxSize, m_nCellsTop + row * m_nBoxSize, m_nBoxSize, m_nBoxSize);
}

bool CColourPopup::HitTest(QPoint pos, int& row, int& col) const
{
    if (m_bHasExtra && m_rcExtra.contains(pos)) {
        row = col = kExtraBox;
        return true;
    }
    const int x = pos.x() - m_nMargin;
    const int y = pos.y() - m_nCellsTop;
    if (x < 0 || y < 0 || x >= kColumns * m_nBoxSize || y >= kRows * m_nBoxSize)
        return false;
    row = y / m_nBoxSize;
    col = x / m_nBoxSize;
    return true;
}

bool CColourPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = kNone, col = kNone;
        if (HitTest(help->pos(), row, col) && row >= 0)
            QToolTip::showText(help->globalPos(), m_names.value(row * kColumns + col), this,
                               CellRect(row, col));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CColourPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int current = m_nCurrentRow >= 0 ? m_nCurrentRow * kColumns + m_nCurrentCol : -1;
    for (int i = 0; i < kColours; ++i) {
        const QRect cell = CellRect(i / kColumns, i % kColumns);
        const bool initialCell = i == m_nInitialIndex;
        p.fillRect(cell,
                   initialCell && i != current ? pal.color(QPalette::Light) : pal.color(QPalette::Button));
        if (i == current)
            qDrawWinPanel(&p, cell, pal, false);
        else if (initialCell)
            qDrawWinPanel(&p, cell, pal, true);
        const QRect swatch = cell.adjusted(m_nMargin + 1, m_nMargin + 1, -(m_nMargin + 1), -(m_nMargin + 1));
        p.fillRect(swatch, ColorFromColorref(kColourTable[i]));
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    if (m_bHasExtra) {
        p.fillRect(m_rcExtra, pal.color(QPalette::Button));
        if (m_nCurrentRow == kExtraBox)
            qDrawWinPanel(&p, m_rcExtra, pal, false);
        p.setPen(pal.color(QPalette::ButtonText));
        p.setFont(m_font);
        p.drawText(m_rcExtra, Qt::AlignCenter | Qt::TextSingleLine, m_strExtra);
        p.fillRect(QRect(m_rcSeparator.left(), m_rcSeparator.top(), m_rcSeparator.width(), 1),
                   pal.color(QPalette::Dark));
        p.fillRect(QRect(m_rcSeparator.left(), m_rcSeparator.top() + 1, m_rcSeparator.width(), 1),
                   pal.color(QPalette::Light));
    }
    qDrawWinPanel(&p, rect(), pal, false);
}

void CColourPopup::Highlight(int row, int col)
{
    if (row == m_nCurrentRow && col == m_nCurrentCol)
        return;
    m_nCurrentRow = row;
    m_nCurrentCol = col;
    update();
    const COLORREF colour = row == kExtraBox ? m_crInitial : kColourTable[row * kColumns + col];
    platform::SendMessage(m_picker, WM_COLOUR_HIGHLIGHTED, colour, 0);
}

void CColourPopup::MoveWithKey(int key)
{
    int row = m_nCurrentRow;
    int col = m_nCurrentCol;
    const bool onCell = row >= 0;
    switch (key) {
    case Qt::Key_Right:
        if (!onCell)
            row = col = 0;
        else
            col = (col + 1) % kColumns;
        break;
    case Qt::Key_Left:
        if (!onCell) {
            row = kRows - 1;
            col = kColumns - 1;
        } else {
            col = (col + kColumns - 1) % kColumns;
        }
        break;
    case Qt::Key_Down:
        if (!onCell) {
            row = 0;
            col = 0;
        } else if (row < kRows - 1) {
            ++row;
        } else if (m_bHasExtra) {
            row = col = kExtraBox;
        } else {
            row = 0;
        }
        break;
    case Qt::Key_Up:
        if (!onCell) {
            row = kRows - 1;
            col = 0;
        } else if (row > 0) {
            --row;
        } else if (m_bHasExtra) {
            row = col = kExtraBox;
        } else {
            row = kRows - 1;
        }
        break;
    default:
        return;
    }
    Highlight(row, col);
}

void CColourPopup::mousePressEvent(QMouseEvent* event)
{
    // The release decides; a popup's default press handling would close it on an outside press.
    event->accept();
}

void CColourPopup::mouseMoveEvent(QMouseEvent* event)
{
    int row = kNone, col = kNone;
    if (HitTest(event->position().toPoint(), row, col))
        Highlight(row, col);
}

void CColourPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        Accept();
    else
        Cancel();
}

void CColourPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept();
        return;
    case Qt::Key_Escape:
        Cancel();
        return;
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Down:
        MoveWithKey(event->key());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CColourPopup::closeEvent(QCloseEvent* event)
{
    // Closed from outside (the program lost the focus, say): as Esc.
    Cancel();
    event->accept();
}

void CColourPopup::Accept()
{
    if (m_bDone)
        return;
    m_bDone = true;
    hide(); // gives back the mouse and the keyboard, also to the colour dialog
    COLORREF chosen = m_crInitial;
    if (m_nCurrentRow == kExtraBox) {
        COLORREF picked = m_crInitial;
        if (platform::ChooseColour(parentWidget(), picked))
            chosen = picked;
    } else if (m_nCurrentRow >= 0) {
        chosen = kColourTable[m_nCurrentRow * kColumns + m_nCurrentCol];
    }
    Finish(WM_COLOUR_ACCEPTED, chosen);
}

void CColourPopup::Cancel()
{
    if (m_bDone)
        return;
    m_bDone = true;
    hide();
    Finish(WM_COLOUR_CANCELLED, m_crInitial);
}

void CColourPopup::Finish(UINT msg, COLORREF colour)
{
    platform::SendMessage(m_picker, msg, colour, 0);
    deleteLater();
}

} // namespace tessvane
