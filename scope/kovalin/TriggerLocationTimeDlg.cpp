/*
 * Builds the measurement window and moves text between its two edits and the two string fields. A
 * click on the button runs OnCalc, which hands the strings to the scope view for measuring and
 * then copies them into the edits through UpdateData. The numeric object names carry the control
 * ids, so a widget can be looked up by its id.
 */
#include "scope/kovalin/TriggerLocationTimeDlg.h"

#include "platform/kovalin/LangText.h"
#include "scope/kovalin/NewScopeView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kovalin {

namespace {
bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}
} // namespace

CTriggerLocationTimeDlg::CTriggerLocationTimeDlg(CNewScopeView* view, QWidget* parent)
    : QDialog(parent), m_pView(view)
{
    setObjectName(QString::number(IDD_LOCATE_TIME));
    setWindowTitle(Tr("定位时长测量", "Localization  measurement"));
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    // The icon spans the two value rows in column 0, which leaves columns 1 to 3 for label, edit
    // and unit.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(Tr("整定时间：", "Time："), this), 0, 1);
    m_edtTime = new QLineEdit(this);
    m_edtTime->setObjectName(QString::number(IDC_LOCATE_TIME));
    grid->addWidget(m_edtTime, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("ms"), this), 0, 3);
    grid->addWidget(new QLabel(Tr("位置偏差：", "Offset："), this), 1, 1);
    m_edtOffset = new QLineEdit(this);
    m_edtOffset->setObjectName(QString::number(IDC_LOCATE_OFFSET));
    grid->addWidget(m_edtOffset, 1, 2);
    auto* unit = new QLabel(Tr("编码器单位", "Encode Unit"), this);
    unit->setObjectName(QString::number(IDC_LOCATE_UNIT));
    grid->addWidget(unit, 1, 3);
    const QString note =
        Chinese()
            ? QString::fromUtf8("1.采样通道中必须包含位置指令、DO-位置到达信号;\n"
                                "2.采样波形必须采集到DO\u201C位置到达\u201D上升沿信号;\n"
                                "3.波形采集完成后，点击\u201C计算\u201D按钮;")
            : QString::fromUtf8("1. The sampling channel must contain the position instruction and "
                                "DO-position arrival signal; \n"
                                "2.The sampled waveform must be acquired to the DO position reaches the "
                                "rising edge signal;");
    auto* noteLabel = new QLabel(note, this);
    noteLabel->setWordWrap(true);
    grid->addWidget(noteLabel, 2, 0, 1, 4);
    auto* calc = new QPushButton(Tr("计算", "Calc"), this);
    calc->setObjectName(QString::number(IDC_LOCATE_CALC));
    grid->addWidget(calc, 3, 3);
    connect(calc, &QPushButton::clicked, this, &CTriggerLocationTimeDlg::OnCalc);
    // The edits must exist before this call, since UpdateData writes to both of them; it shows the
    // initial field texts.
    UpdateData(false);
}

void CTriggerLocationTimeDlg::UpdateData(bool save)
{
    if (save) {
        m_strOffset = m_edtOffset->text();
        m_strTime = m_edtTime->text();
    } else {
        m_edtOffset->setText(m_strOffset);
        m_edtTime->setText(m_strTime);
    }
}

void CTriggerLocationTimeDlg::OnCalc()
{
    // The view is not owned and may be null; the button then does nothing and the edits keep their
    // text.
    if (!m_pView)
        return;
    // The edits are not read first, so text typed into them does not enter the measurement and is
    // replaced by the field texts on the next line.
    m_pView->MeasureLocateTime(m_strOffset, m_strTime);
    UpdateData(false);
}

} // namespace kovalin
