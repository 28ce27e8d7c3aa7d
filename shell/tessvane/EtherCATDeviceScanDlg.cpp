#include "shell/tessvane/EtherCATDeviceScanDlg.h"

#include "params/tessvane/SysParam.h"
#include "shell/BusyWork.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessvane {

namespace {
// Where the Windows program names its packet-capture driver, the raw-socket right and the reason
// the last port could not be opened.
QString HintText(const QString& socketFailure)
{
    QString text = QString::fromUtf8("无法扫描到设备可能原因：\n1、电脑与伺服网口未连接；\n"
                                     "2、程序没有收发原始网络帧的权限（CAP_NET_RAW），请以 root 运行，"
                                     "或执行“setcap cap_net_raw+ep Tessvane”;");
    if (!socketFailure.isEmpty())
        text += QString::fromUtf8("\n（%1）").arg(socketFailure);
    return text;
}
} // namespace

CEtherCATDeviceScanDlg::CEtherCATDeviceScanDlg(CSysParam& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("EtherCAT 扫描"));
    auto* layout = new QVBoxLayout(this);

    auto* step1 = new QGroupBox(QString::fromUtf8("Step1 网卡选择"), this);
    auto* step1Layout = new QVBoxLayout(step1);
    m_adapters = new QComboBox(step1);
    m_adapters->setObjectName(QString::number(IDC_ADAPTERS));
    m_adapters->setMinimumWidth(300);
    step1Layout->addWidget(m_adapters);
    auto* cable = new QLabel(QString::fromUtf8("电脑通过网线与第一台从站伺服的EtherCAT IN口连接。"), step1);
    cable->setObjectName(QStringLiteral("CableText"));
    step1Layout->addWidget(cable);
    layout->addWidget(step1);

    auto* step2 = new QGroupBox(QString::fromUtf8("Step2 从站扫描"), this);
    auto* step2Layout = new QVBoxLayout(step2);
    auto* scan = new QPushButton(QString::fromUtf8("扫描"), step2);
    scan->setObjectName(QString::number(IDC_SCAN));
    connect(scan, &QPushButton::clicked, this, &CEtherCATDeviceScanDlg::OnScan);
    step2Layout->addWidget(scan, 0, Qt::AlignLeft);
    m_list = new QTableWidget(0, 3, step2);
    m_list->setObjectName(QString::number(IDC_SLAVES));
    m_list->setHorizontalHeaderLabels(
        {QString(), QString::fromUtf8("从站地址"), QString::fromUtf8("从站信息")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    m_list->setColumnWidth(0, 30);
    m_list->setColumnWidth(1, 90);
    m_list->setColumnWidth(2, 200);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->setMinimumSize(340, 200);
    step2Layout->addWidget(m_list);
    m_hint = new QLabel(step2);
    m_hint->setObjectName(QStringLiteral("HintText"));
    m_hint->setWordWrap(true);
    step2Layout->addWidget(m_hint);
    layout->addWidget(step2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Only adapters on which a slave answers are offered.
    QStringList adapters;
    QString socketFailure;
    ProbeAdapters(adapters, &socketFailure);
    m_adapters->addItems(adapters);
    if (!adapters.isEmpty())
        m_adapters->setCurrentIndex(0);
    m_hint->setText(HintText(socketFailure));
}

void CEtherCATDeviceScanDlg::OnScan()
{
    // One adapter is open at a time.
    if (CInterfaceModbusRtu* link = m_settings.m_pLink; link && link->IsLinkOpen())
        link->CloseLink();
    m_slaves.clear();
    const QString adapter = m_adapters->currentText();
    if (m_adapters->currentIndex() >= 0) {
        std::vector<CSlaveInfo> slaves;
        bool opened = false;
        const QString folder = m_settings.m_strDatabaseDir;
        shell::RunWhileResponsive(this, [&] { opened = ScanAdapter(adapter, folder, slaves); });
        if (opened) {
            m_slaves = std::move(slaves);
            m_strAdapter = adapter;
        }
    }
    FillList();
}

void CEtherCATDeviceScanDlg::FillList()
{
    m_list->setRowCount(int(m_slaves.size()));
    for (int row = 0; row < int(m_slaves.size()); ++row) {
        const CSlaveInfo& slave = m_slaves[size_t(row)];
        const QString cells[] = {QString(), QString::number(slave.position), slave.GetStateText()};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            m_list->setItem(row, column, item);
        }
    }
}

} // namespace tessvane
