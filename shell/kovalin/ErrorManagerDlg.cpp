#include "shell/kovalin/ErrorManagerDlg.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/ErrorDetailChildDlg.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovalin {
namespace {

QPushButton* Button(QWidget* parent, int id, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

// The two row images: a fault and a warning.
QIcon GradeIcon(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(image == 0 ? QColor(200, 40, 40) : QColor(230, 170, 20));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
    return QIcon(pixmap);
}

constexpr int kServoEnabled = 2; // bits 12-13 of 0x2028

} // namespace

// ---- current fault ----

CErrorCurrentDlg::CErrorCurrentDlg(CSysParam& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    QPushButton* refresh = Button(this, 6740, Tr("刷新", "Refresh"));
    QPushButton* reset = Button(this, 6706, Tr("故障复位", "Reset"));
    buttons->addWidget(refresh);
    buttons->addWidget(reset);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_pDetail = new CErrorDetailChildDlg(this);
    layout->addWidget(m_pDetail);
    layout->addStretch(1);
    connect(refresh, &QPushButton::clicked, this, [this] { ShowCurrentFault(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
    ShowCurrentFault();
}

void CErrorCurrentDlg::ShowCurrentFault()
{
    const QString key = m_settings.GetCurrentFaultText();
    if (key.isEmpty()) {
        m_pDetail->ClearFault();
        return;
    }
    CErrorItem item;
    if (m_settings.m_DeviceErrors.FindFault(key, item))
        m_pDetail->ShowFault(item);
}

void CErrorCurrentDlg::OnReset()
{
    if (!m_settings.m_bConnected.load()) {
        platform::MessageBox(this, LoadResString(6277));
        return;
    }
    UINT state = 0;
    if (m_settings.m_ModbusOper.ReadReg16(0x2028, &state, 10) && ((state >> 12) & 3) == kServoEnabled) {
        platform::MessageBox(this, LoadResString(35402));
        return;
    }
    if (m_settings.m_ModbusOper.WriteReg16(0x2003, 1, 10))
        ShowCurrentFault();
    else
        platform::MessageBox(this, LoadResString(6277));
}

// ---- history ----

// Owner data: the list holds only the row count and asks the page for texts and images.
class HistoryListModel : public QAbstractTableModel
{
public:
    explicit HistoryListModel(CErrorHistoryDlg* page) : QAbstractTableModel(page), m_page(page) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_page->FilteredCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_page->RowText(index.row(), index.column());
        if (role == Qt::DecorationRole && index.column() == 0) {
            const int image = m_page->RowImage(index.row());
            return image < 0 ? QVariant() : QVariant(GradeIcon(image));
        }
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4)
            return {};
        return LoadResString(static_cast<UINT>(35403 + section));
    }
    void SetRowCount(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    CErrorHistoryDlg* m_page;
    int m_rows = 0;
};

CErrorHistoryDlg::CErrorHistoryDlg(CSysParam& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* grid = new QGridLayout(this);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("6359"));
    m_filter->addItems({Tr("故障&警告", "Fault&Warning"), Tr("故障", "Fault"), Tr("警告", "Warn")});
    QPushButton* query = Button(this, 1022, Tr("查询", "Query"));
    QPushButton* clear = Button(this, 1023, Tr("清除", "Clear"));
    QPushButton* exportButton = Button(this, 1024, Tr("导出", "Export"));
    auto* top = new QHBoxLayout;
    top->addWidget(m_filter);
    top->addWidget(query);
    top->addWidget(clear);
    top->addWidget(exportButton);
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 2);

    m_model = new HistoryListModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("6736"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    const int widths[] = {110, 100, 90, 200, 200};
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, widths[c]);
    grid->addWidget(m_list, 1, 0);

    const bool etherCAT = settings.IsEtherCATDevice();
    const QList<int> rows = HistoryDetailRows(etherCAT);
    m_detail = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    m_detail->setObjectName(QStringLiteral("6737"));
    m_detail->setHorizontalHeaderLabels({LoadResString(35408), LoadResString(35409)});
    m_detail->verticalHeader()->hide();
    m_detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detail->setColumnWidth(0, 170);
    m_detail->setColumnWidth(1, 90);
    for (int r = 0; r < rows.size(); ++r) {
        m_detail->setItem(r, 0, new QTableWidgetItem(LoadResString(static_cast<UINT>(35410 + rows[r]))));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignCenter);
        m_detail->setItem(r, 1, value);
    }
    grid->addWidget(m_detail, 1, 1);

    auto* texts = new QHBoxLayout;
    const std::pair<int, QString> labels[] = {{1009, Tr("原因", "Reason")},
                                              {1010, Tr("检测方法", "Check Method")},
                                              {1011, Tr("解决方法", "Solution")}};
    for (const auto& [id, label] : labels) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(label, this));
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::number(id));
        edit->setReadOnly(true);
        edit->setFixedHeight(70);
        column->addWidget(edit);
        texts->addLayout(column);
        m_texts.append(edit);
    }
    grid->addLayout(texts, 2, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    m_filter->setCurrentIndex(0);
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { ApplyHistoryFilter(); });
    connect(query, &QPushButton::clicked, this, [this] { OnQuery(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    OnRowSelected(current.row());
            });
}

void CErrorHistoryDlg::OnQuery()
{
    m_rows.clear();
    m_filtered.clear();
    m_rows = ReadFaultHistory(&m_settings.m_ModbusOper);
    ApplyHistoryFilter();
}

void CErrorHistoryDlg::ApplyHistoryFilter()
{
    m_filtered = FilterHistory(m_rows, m_filter->currentIndex(), m_settings.m_DeviceErrors);
    m_model->SetRowCount(static_cast<int>(m_filtered.size()));
}

QString CErrorHistoryDlg::RowText(int row, int column) const
{
    if (row < 0 || row >= m_filtered.size())
        return {};
    const HistoryEntry& entry = m_rows[m_filtered[row]];
    QString key;
    CErrorItem item;
    const bool known = m_settings.m_DeviceErrors.LookupFault16(entry.record.FaultValue(), key, item);
    switch (column) {
    case 0:
        return entry.nIndex == 0 ? LoadResString(35430)
                                 : FormatText(LoadResString(35431), {QString::number(entry.nIndex)});
    case 1:
        return QString::number(entry.record.Pair(2) / 10.0, 'f', 1);
    case 2:
        return entry.record.FaultValue() != 0 ? key : LoadResString(35432);
    case 3:
        return known ? item.m_strText1 : QString();
    case 4:
        return known ? item.m_strText2 : QString();
    default:
        return {};
    }
}

int CErrorHistoryDlg::RowImage(int row) const
{
    if (row < 0 || row >= m_filtered.size())
        return -1;
    QString key;
    CErrorItem item;
    if (!m_settings.m_DeviceErrors.LookupFault16(m_rows[m_filtered[row]].record.FaultValue(), key, item))
        return -1;
    return item.m_nGrade == 1 || item.m_nGrade == 2 ? 0 : item.m_nGrade == 3 ? 1 : -1;
}

void CErrorHistoryDlg::OnRowSelected(int filteredRow)
{
    if (filteredRow < 0 || filteredRow >= m_filtered.size())
        return;
    const HistoryEntry& entry = m_rows[m_filtered[filteredRow]];
    for (QPlainTextEdit* edit : m_texts)
        edit->clear();
    QString key;
    CErrorItem item;
    if (m_settings.m_DeviceErrors.LookupFault16(entry.record.FaultValue(), key, item)) {
        m_texts[0]->setPlainText(item.m_strText3);
        m_texts[1]->setPlainText(item.m_strText4);
        m_texts[2]->setPlainText(item.m_strText5);
    }
    const QStringList values = HistoryValueTexts(entry.record);
    const QList<int> rows = HistoryDetailRows(m_settings.IsEtherCATDevice());
    for (int r = 0; r < rows.size() && r < m_detail->rowCount(); ++r)
        m_detail->item(r, 1)->setText(values[rows[r]]);
}

void CErrorHistoryDlg::OnClear()
{
    // Asked first: a No leaves the drive as it was, not unlocked.
    if (platform::MessageBox(this, LoadResString(35428), QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool ok = false;
    const uint code = m_settings.m_Access.m_strFactoryPassword.trimmed().toUInt(&ok);
    if (ok && code <= 0xFFFF)
        m_settings.m_ModbusOper.WriteReg16(0x0500, code, 10); // unchecked: the reads below tell
    UINT control = 0;
    if (!m_settings.m_ModbusOper.ReadReg16(0x052A, &control, 10) ||
        !m_settings.m_ModbusOper.WriteReg16(0x052A, control | 0x0002, 10)) {
        platform::MessageBox(this, LoadResString(6277));
        return;
    }
    m_rows.clear();
    m_filtered.clear();
    m_model->SetRowCount(0);
    m_list->viewport()->update();
    platform::MessageBox(this, LoadResString(35429));
}

void CErrorHistoryDlg::OnExport()
{
    QString path = platform::GetSaveFileName(this, QString(), QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) &&
        !QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".csv");
    QString error;
    if (!WriteHistoryFile(path, HistoryCsv(m_rows, m_settings.m_DeviceErrors), &error)) {
        platform::MessageBox(this, Tr("故障历史导出失败：", "Fault history export failed: ") + path + u'\n' +
                                       error);
        return;
    }
    platform::MessageBox(this, LoadResString(35433));
}

// ---- manager ----

CErrorManagerDlg::CErrorManagerDlg(CSysParam& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("故障管理", "Fault Manager"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("17404"));
    m_pCurrent = new CErrorCurrentDlg(settings, m_tabs);
    m_pHistory = new CErrorHistoryDlg(settings, m_tabs);
    m_tabs->addTab(m_pCurrent, LoadResString(35400));
    m_tabs->addTab(m_pHistory, LoadResString(35401));
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);
    resize(980, 620);
}

} // namespace kovalin
