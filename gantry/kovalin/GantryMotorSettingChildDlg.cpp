#include "gantry/kovalin/GantryMotorSettingChildDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kovalin {

CGantryMotorSettingChildDlg::CGantryMotorSettingChildDlg(QWidget* parent, CGantryWizard& wizard)
    : TCard(parent), m_setting(std::make_unique<CGantryMotorSetting>(wizard))
{
}

CGantryMotorSettingChildDlg::~CGantryMotorSettingChildDlg()
{
    DestroyWindow();
}

BOOL CGantryMotorSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    auto* layout = new QVBoxLayout(this);
    m_list = new QTableView(this);
    SetDlgCtrlID(m_list, CGantryMotorSetting::IDC_LIST);
    m_list->setModel(m_setting->Model());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    for (int c = 0; c < CGantryParamListModel::ColCount; ++c)
        m_list->setColumnWidth(c, CGantryParamListModel::ColumnWidth(c));
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_selectAll = new QCheckBox(Tr("全选", "Select all"), this);
    SetDlgCtrlID(m_selectAll, CGantryMotorSetting::IDC_SELECT_ALL);
    m_selectAll->setChecked(true);
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool on) { m_setting->SelectAll(on); });
    buttons->addWidget(m_selectAll);
    buttons->addStretch(1);
    auto* upload = new QPushButton(Tr("上传参数(主从)", "Upload (master and slave)"), this);
    SetDlgCtrlID(upload, CGantryMotorSetting::IDC_UPLOAD);
    connect(upload, &QPushButton::clicked, this, [this] {
        m_setting->Upload();
        m_copy->setEnabled(m_setting->CopyEnabled());
    });
    buttons->addWidget(upload);
    m_copy = new QPushButton(Tr("复制至从轴", "Copy to the slave"), this);
    SetDlgCtrlID(m_copy, CGantryMotorSetting::IDC_COPY);
    m_copy->setEnabled(false); // the rows hold database defaults until an Upload
    connect(m_copy, &QPushButton::clicked, this, [this] { m_setting->Copy(); });
    buttons->addWidget(m_copy);
    auto* motor = new QPushButton(Tr("电机参数设定(主)", "Motor parameters (master)"), this);
    SetDlgCtrlID(motor, CGantryMotorSetting::IDC_MOTOR);
    connect(motor, &QPushButton::clicked, this, [this] { m_setting->ShowMotorParams(); });
    buttons->addWidget(motor);
    layout->addLayout(buttons);

    m_setting->BuildRows();
    return TRUE;
}

void CGantryMotorSettingChildDlg::OnDestroy()
{
    if (m_list)
        m_list->setModel(nullptr);
    m_setting->m_rows.Clear();
}

} // namespace kovalin
