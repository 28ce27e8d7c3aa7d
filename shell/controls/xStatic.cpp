/*
 * Paints a text over a bitmap, a colour fill or, when transparent, whatever the parent shows. The
 * setters and public fields hold the state, and paintEvent works from it afresh on each paint:
 * background first, then the lines from LayoutLines, each elided and given its 3D copy as the
 * flags ask. A direct write to a field schedules no repaint, while the setters do. Painting can
 * itself change state, as m_bShrinkToFit lowers the size kept in m_font. Dropped files pass
 * through OnDropFiles to SetBitmap.
 */
#include "shell/controls/xStatic.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

CxStatic::CxStatic(QWidget* parent, DWORD style) : QWidget(parent), m_dwOrigStyle(style)
{
    m_crText = palette().color(QPalette::WindowText);
    m_crBack = palette().color(QPalette::Button);
    m_crGradientEnd = m_crGradientStart = m_crBack;
    m_font = font();
    setAcceptDrops(true);
}

void CxStatic::SetBkColor(const QColor& cr, const QColor& crGradient)
{
    m_crBack = m_crGradientStart = cr;
    m_crGradientEnd = crGradient;
    // The mode goes back to plain, so a caller who wants the gradient must set m_nFillMode after
    // this call; crGradient is only kept until then.
    m_nFillMode = kFillPlain;
    update();
}

void CxStatic::SetText(const QString& text)
{
    m_strText = text;
    // A transparent control does not erase its old text itself, so the parent has to repaint the
    // area beneath, with one pixel more on each side.
    if (m_bTransparent && parentWidget())
        parentWidget()->update(geometry().adjusted(-1, -1, 1, 1));
    else
        update();
}

void CxStatic::SetFont(const QFont& font)
{
    m_font = font;
    update();
}

void CxStatic::SetFont(const QString& face, int height, int weight)
{
    QFont font(face);
    font.setPixelSize(std::max(1, height));
    // The weight is cut to a multiple of ten and then held within 100 to 900: 455 becomes 450, and
    // 0 becomes 100.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight / 10 * 10, 100, 900)));
    SetFont(font);
}

bool CxStatic::SetBitmap(const QString& path)
{
    QPixmap bitmap;
    // Loaded into a local pixmap first, so a failed load leaves the shown bitmap and its path
    // alone.
    if (!bitmap.load(path))
        return false;
    m_hBitmap = bitmap;
    m_strBitmapPath = path;
    update();
    return true;
}

QStringList CxStatic::LayoutLines(int width) const
{
    if (!m_bMultiLine)
        return {m_strText};
    const QFontMetrics fm(m_font);
    QString text = m_strText;
    // "\r\n" must be replaced before the lone '\r', or each Windows line end would count as two
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (QString rest : text.split(QLatin1Char('\n'))) {
        // Break where the line outgrows the width: at its last space that fits, else at the last
        // character that fits.
        while (!rest.isEmpty() && fm.horizontalAdvance(rest) > width) {
            // Starts at one character, so each round consumes something and the loop ends even
            // when the width is too small for a single glyph.
            int fit = 1;
            while (fit < rest.size() && fm.horizontalAdvance(rest.left(fit + 1)) <= width)
                ++fit;
            // One character beyond the fit is searched too, so a space right after the last
            // fitting word counts. If five characters fit, "HELLO WORLD" gives fit 5 and space 5,
            // hence the lines "HELLO" and "WORLD". The space itself is dropped, and one at index 0
            // is no break point because it would give an empty line.
            const qsizetype space = rest.left(fit + 1).lastIndexOf(QLatin1Char(' '));
            const qsizetype cut = space > 0 ? space : fit;
            lines.append(rest.left(cut));
            rest = rest.mid(space > 0 ? cut + 1 : cut);
        }
        lines.append(rest);
    }
    return lines;
}

void CxStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (!m_hBitmap.isNull()) {
        // The bitmap is stretched to the whole control and takes precedence over both the fill and
        // the transparent flag.
        p.drawPixmap(r, m_hBitmap);
    } else if (!m_bTransparent) {
        if (m_nFillMode == kFillPlain) {
            p.fillRect(r, m_crBack);
        } else {
            QLinearGradient gradient(r.topLeft(),
                                     m_nFillMode == kFillHorizontal ? r.topRight() : r.bottomLeft());
            gradient.setColorAt(0, m_crGradientStart);
            gradient.setColorAt(1, m_crGradientEnd);
            p.fillRect(r, gradient);
        }
    }

    // A glyph of a fallback font (Chinese in a Latin face) may be taller than the line.
    int flags = Qt::AlignTop | Qt::TextDontClip;
    if (m_dwOrigStyle & SS_RIGHT)
        flags |= Qt::AlignRight;
    else if (m_dwOrigStyle & SS_CENTER)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    if (m_strText.contains(QLatin1Char('\t')))
        flags |= Qt::TextExpandTabs;
    if (!(m_dwOrigStyle & SS_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    Qt::TextElideMode elide = Qt::ElideNone;
    // SS_WORDELLIPSIS holds the bits of both other styles, so the masked value is compared as a
    // whole instead of testing single bits.
    switch (m_dwOrigStyle & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
    case SS_WORDELLIPSIS:
        elide = Qt::ElideRight;
        break;
    case SS_PATHELLIPSIS:
        elide = Qt::ElideMiddle;
        break;
    default:
        break;
    }

    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    QStringList lines = LayoutLines(r.width());
    const int blockHeight = fm.height() * static_cast<int>(lines.size());
    int top = r.top();
    if (m_dwOrigStyle & SS_CENTERIMAGE)
        top = r.top() + (r.height() - blockHeight) / 2;
    for (QString& line : lines) {
        if (elide != Qt::ElideNone)
            line = fm.elidedText(line, elide, r.width());
        const QRect lineRect(r.left(), top, r.width(), fm.height());
        if (m_b3DText) {
            // The copy is drawn first so that the text proper lies on top: white and one pixel
            // down-right when raised, a darker text colour and one pixel up-left otherwise.
            const int d = m_bRaised3D ? 1 : -1;
            p.setPen(m_bRaised3D ? QColor(Qt::white) : m_crText.darker(200));
            p.drawText(lineRect.translated(d, d), flags, line);
        }
        p.setPen(m_crText);
        p.drawText(lineRect, flags, line);
        top += fm.height();
    }
    // Too tall a block: one unit smaller next time.
    if (m_bShrinkToFit && blockHeight > r.height()) {
        // A font sized in points reports a pixel size of -1, so the unit in use is the one
        // lowered. Each paint takes off one step and asks for the next until the block fits or the
        // size is 1; the smaller size stays in m_font until SetFont replaces it.
        const int size = m_font.pixelSize() > 0 ? m_font.pixelSize() : m_font.pointSize();
        if (size > 1) {
            if (m_font.pixelSize() > 0)
                m_font.setPixelSize(size - 1);
            else
                m_font.setPointSize(size - 1);
            update();
        }
    }
}

// A URL that is not a local file adds an empty string, which keeps the count right: one local
// bitmap dropped with one remote item is still two files, and OnDropFiles ignores them.
QStringList CxStatic::DroppedFiles(const QMimeData* mime)
{
    QStringList files;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            files.append(url.isLocalFile() ? url.toLocalFile() : QString());
    return files;
}

void CxStatic::OnDropFiles(const QStringList& files)
{
    if (files.size() == 1 && QFileInfo(files.front()).suffix().compare("bmp", Qt::CaseInsensitive) == 0)
        SetBitmap(files.front());
}

void CxStatic::dragEnterEvent(QDragEnterEvent* event)
{
    // Any dropped URL is welcome here; the test for a single bitmap waits until the drop.
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CxStatic::dropEvent(QDropEvent* event)
{
    OnDropFiles(DroppedFiles(event->mimeData()));
    event->acceptProposedAction();
}
