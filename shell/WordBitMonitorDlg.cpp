/*
 * Shows a control word and a status word bit by bit, one grid row each. The constructor creates
 * the titles and the sixteen fields per row and stores them in m_titles and m_bits.
 * ShowControlWordBits and ShowStatusWordBits then update row 0 and row 1 through the shared
 * ShowRow.
 */
#include "shell/WordBitMonitorDlg.h"

#include <QGridLayout>
#include <QLabel>

namespace shell {

CWordBitMonitorDlg::CWordBitMonitorDlg(QWidget* parent, bool valueInTitle)
    : QDialog(parent), m_bValueInTitle(valueInTitle)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("控制字&状态字通道BIT位监控"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("位"), this), 0, 0);
    for (int bit = 15; bit >= 0; --bit) {
        auto* header = new QLabel(QString::number(bit), this);
        header->setAlignment(Qt::AlignCenter);
        // The highest bit stands leftmost: bit 15 goes to column 1 and bit 0 to column 16, with
        // column 0 left for titles. The fields below use the same formula to stay under their
        // headers.
        grid->addWidget(header, 0, 16 - bit);
    }
    const char* titles[] = {"控制字", "状态字"};
    const int titleIds[] = {6863, 6864};
    const int firstBitIds[] = {6784, 6800};
    for (int row = 0; row < 2; ++row) {
        m_titles[row] = new QLabel(QString::fromUtf8(titles[row]), this);
        m_titles[row]->setObjectName(QString::number(titleIds[row]));
        m_titles[row]->setMinimumWidth(130);
        grid->addWidget(m_titles[row], row + 1, 0);
        for (int bit = 0; bit < 16; ++bit) {
            auto* field = new QLabel(QStringLiteral("-"), this);
            // Ids count up with the bit, not the column: bit 3 of the control word is 6784 + 3 =
            // 6787. Sixteen ids per row make the second row start right after the first, at 6800.
            field->setObjectName(QString::number(firstBitIds[row] + bit));
            field->setAlignment(Qt::AlignCenter);
            field->setFrameShape(QFrame::Box);
            field->setMinimumWidth(22);
            grid->addWidget(field, row + 1, 16 - bit);
            m_bits[row][bit] = field;
        }
    }
    hide();
}

void CWordBitMonitorDlg::ShowRow(int row, BOOL valid, int value)
{
    // Only the low 16 bits count, so -1 becomes 0xFFFF. A value of 39 gives "0027" in the title
    // and a 1 in bits 0, 1, 2 and 5.
    const auto word = static_cast<std::uint16_t>(value & 0xFFFF);
    // An invalid value turns the fields back to "-" but leaves the title as it was, including the
    // last hex value shown.
    if (valid && m_bValueInTitle) {
        const QString hex = QString::number(word, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        m_titles[row]->setText(QString::fromUtf8(row == 0 ? "控制字[0x%1]" : "状态字[0x%1]").arg(hex));
    }
    for (int bit = 0; bit < 16; ++bit)
        m_bits[row][bit]->setText(valid ? QString::number((word >> bit) & 1) : QStringLiteral("-"));
}

void CWordBitMonitorDlg::ShowControlWordBits(BOOL valid, int value)
{
    ShowRow(0, valid, value);
}

void CWordBitMonitorDlg::ShowStatusWordBits(BOOL valid, int value)
{
    ShowRow(1, valid, value);
}

} // namespace shell
