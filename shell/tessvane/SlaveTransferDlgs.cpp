/*
 * Shows the progress of a multi-slave transfer and then the parameters that failed. The job talks
 * to the view, which posts start, progress and end as messages to the progress dialog, while
 * WaitForWorker keeps that dialog modal until the end message is handled. Failed items then appear
 * in a table that reads its texts straight from the job's items.
 */
#include "shell/tessvane/SlaveTransferDlgs.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tessvane {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The failure list holds only a row count and asks the dialog for its texts.
class FailedListModel : public QAbstractTableModel
{
public:
    explicit FailedListModel(const CTranslateFailedDialog* dialog, int rows, QObject* parent)
        : QAbstractTableModel(parent), m_dialog(dialog), m_rows(rows)
    {
    }
    // The list is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return m_dialog->RowText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const headings[] = {"站号", "通信地址", "名称", "错误信息"};
        // The section is checked before it is used as an index into the four headings.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
            return {};
        return U(headings[section]);
    }

private:
    const CTranslateFailedDialog* m_dialog;
    int m_rows;
};

// Connects a job to its windows. The reporting methods only post messages, so a worker thread can
// call them without touching widgets; WaitForWorker and ShowFailed run event loops and belong on
// the GUI thread.
class CSlaveTransferView : public ISlaveTransferView
{
public:
    explicit CSlaveTransferView(QWidget* parent) : m_parent(parent), m_dialog(new CSlaveProgressDlg(parent))
    {
    }
    // The view deletes the dialog itself although it also has a Qt parent. The parent must
    // therefore outlive the view, or the dialog would be deleted twice.
    ~CSlaveTransferView() override { delete m_dialog; }

    void OnSlaveStarted(int slave, bool upload) override
    {
        platform::PostMessage(m_dialog, WM_SLAVE_PROGRESS_TEXT, WPARAM(slave), upload ? 1 : 0);
    }
    void OnProgress(int percent) override
    {
        platform::PostMessage(m_dialog, WM_SLAVE_PROGRESS, WPARAM(percent));
    }
    void OnFinished() override { platform::PostMessage(m_dialog, CSlaveProgressDlg::WM_SLAVE_TRANSFER_DONE); }
    void WaitForWorker() override { m_dialog->RunUntilDone(); }
    void ShowFailed(const std::vector<const CRWDataItem*>& items) override
    {
        CTranslateFailedDialog dialog(items, m_parent);
        dialog.exec();
    }

private:
    QWidget* m_parent;
    CSlaveProgressDlg* m_dialog;
};

} // namespace

CSlaveProgressDlg::CSlaveProgressDlg(QWidget* parent) : QDialog(parent), platform::MessageReceiver(this)
{
    setObjectName(QString::number(IDD));
    // The close button is removed because closing cannot end the transfer; Escape is handled in
    // reject.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("6785"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("6096"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    resize(360, 90);
}

CSlaveProgressDlg::~CSlaveProgressDlg()
{
    // Detached first, while the label and bar that OnMessage uses still exist.
    DetachReceiver();
}

LRESULT CSlaveProgressDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SLAVE_PROGRESS:
        // A negative percentage survives the trip through WPARAM and back to int, so -1 arrives as
        // -1 here and leaves the bar where it was.
        if (int(wParam) >= 0)
            m_bar->setValue(int(wParam));
        return 0;
    case WM_SLAVE_PROGRESS_TEXT:
        m_text->setText((lParam ? U("上传站号[%1]参数...") : U("下载站号[%1]参数...")).arg(int(wParam)));
        return 0;
    case WM_SLAVE_TRANSFER_DONE:
        // The flag is set before the visibility test. If the dialog is not open yet, nothing is
        // closed and the flag alone tells RunUntilDone not to open it.
        m_done = true;
        if (isVisible())
            done(Accepted);
        return 0;
    default:
        return 0;
    }
}

void CSlaveProgressDlg::RunUntilDone()
{
    // An end message handled earlier has set m_done, and opening the dialog then would leave it
    // waiting for a message that never comes. One still in the queue is delivered by the loop
    // inside exec, which it ends.
    if (!m_done) {
        m_bar->setValue(0);
        exec();
    }
    m_done = false; // ready for the next run
}

void CSlaveProgressDlg::reject()
{
    // Escape during a run lands here and is ignored, because m_done is still false.
    if (m_done)
        QDialog::reject();
}

// Only the pointers are copied, so the job's items must stay alive and in place while this dialog
// is open.
CTranslateFailedDialog::CTranslateFailedDialog(const std::vector<const CRWDataItem*>& items, QWidget* parent)
    : QDialog(parent), m_items(items)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(U("读写参数失败反馈信息"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("1088"));
    // The model takes its row count once, which holds because m_items does not change after
    // construction. The table is its parent and deletes it.
    m_list->setModel(new FailedListModel(this, int(m_items.size()), m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    const int widths[] = {50, 100, 200, 100};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_list);
    auto* cancel = new QPushButton(U("取消"), this);
    cancel->setObjectName(QStringLiteral("2"));
    // Keeps Enter in the table from pressing this button and closing the list.
    cancel->setAutoDefault(false);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(500, 320);
}

QString CTranslateFailedDialog::RowText(int row, int column) const
{
    if (row < 0 || row >= int(m_items.size()))
        return {};
    const CRWDataItem& item = *m_items[size_t(row)];
    switch (column) {
    case 0:
        // Pads the slave number with zeros to three digits: 7 becomes "007", and 12 becomes "012".
        return QString::asprintf("%03d", item.m_nSlave);
    case 1:
        return item.m_strCode;
    case 2:
        return item.m_strName;
    case 3:
        return item.m_strResult;
    default:
        return {};
    }
}

std::unique_ptr<ISlaveTransferView> MakeSlaveTransferView(QWidget* parent)
{
    return std::make_unique<CSlaveTransferView>(parent);
}

} // namespace tessvane
