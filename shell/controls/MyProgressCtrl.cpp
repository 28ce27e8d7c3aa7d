#include "shell/controls/MyProgressCtrl.h"

#include <QPainter>

CMyProgressCtrl::CMyProgressCtrl(QWidget* parent) : QProgressBar(parent) {}

int CMyProgressCtrl::Percent() const
{
    const qint64 span = static_cast<qint64>(maximum()) - minimum();
    if (span <= 0)
        return 0;
    return static_cast<int>((static_cast<qint64>(value()) - minimum()) * 100 / span);
}

QString CMyProgressCtrl::PercentText() const
{
    return QStringLiteral("%1%").arg(Percent());
}

void CMyProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Button));
    const qint64 span = static_cast<qint64>(maximum()) - minimum();
    if (span > 0) {
        const qint64 done = std::clamp<qint64>(static_cast<qint64>(value()) - minimum(), 0, span);
        QRect filled = r;
        filled.setWidth(static_cast<int>(r.width() * done / span));
        p.fillRect(filled, QColor(0x80, 0x80, 0xFF)); // COLORREF 0xFF8080
    }
    QFont font(QStringLiteral("SimSun"));
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体")});
    font.setPointSize(12);
    p.setFont(font);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, PercentText());
}
