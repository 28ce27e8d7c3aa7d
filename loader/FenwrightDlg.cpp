#include "loader/FenwrightDlg.h"

#include "loader/Names.h"
#include "platform/SerialPorts.h"
#include "platform/UserPrompt.h"
#include "shell/controls/Label.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace fenwright {

namespace {

// Dialog units of the layout to pixels (fonts of the CJK range need the room).
constexpr int kDx = 2;
constexpr int kDy = 2;

template <class W> W* Place(W* w, int id, int x, int y, int cx, int cy)
{
    if (id)
        w->setObjectName(QString::number(id));
    w->setGeometry(x * kDx, y * kDy, cx * kDx, cy * kDy);
    return w;
}

QString Unknown(int id)
{
    return QStringLiteral("未知(%1)").arg(id);
}

} // namespace

CFenwrightDlg::CFenwrightDlg(QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this),
      m_strCataloguePath(QCoreApplication::applicationDirPath() + QStringLiteral("/firmware/") +
                         names::kConfigFile)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Fenwright"));
    setFixedSize(313 * kDx, 324 * kDy);

    Place(new QLabel(QStringLiteral("类型"), this), 0, 29, 13, 34, 10);
    Place(new QLabel(QStringLiteral("站号"), this), 0, 29, 28, 34, 10);
    Place(new QLabel(QStringLiteral("端口号"), this), 0, 29, 47, 34, 10);
    Place(new QLabel(QStringLiteral("波特率"), this), 0, 29, 64, 34, 10);
    Place(new QLabel(QStringLiteral("APP文件"), this), 0, 29, 83, 34, 10);

    m_cbType = Place(new QComboBox(this), IDC_TYPE, 64, 11, 48, 13);
    m_cbType->setEditable(true);
    m_cbType->addItem(QStringLiteral("COM"));
    m_cbType->setCurrentIndex(0);
    m_editStation = Place(new QLineEdit(QString::number(m_nStation), this), IDC_STATION, 64, 26, 47, 14);
    m_editStation->setValidator(new QIntValidator(0, 65535, m_editStation));
    m_cbPort = Place(new QComboBox(this), IDC_PORT, 63, 45, 48, 13);
    m_cbPort->setEditable(true);
    // Linux device paths are long: the box grows with the longest listed one and shows the whole
    // path as its tip.
    connect(m_cbPort->model(), &QAbstractItemModel::rowsInserted, this, &CFenwrightDlg::FitPortBox);
    connect(m_cbPort->model(), &QAbstractItemModel::rowsRemoved, this, &CFenwrightDlg::FitPortBox);
    connect(m_cbPort, &QComboBox::currentTextChanged, m_cbPort, &QWidget::setToolTip);
    m_cbBaud = Place(new QComboBox(this), IDC_BAUD, 63, 62, 48, 13);
    m_cbBaud->setEditable(true);
    for (int rate : kBaudRates)
        m_cbBaud->addItem(QString::number(rate));
    m_cbBaud->setCurrentIndex(6);
    m_stOnline = Place(new QLabel(this), IDC_ONLINE, 148, 12, 127, 31);
    m_stOnline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_editPath = Place(new QLineEdit(this), IDC_PATH, 63, 81, 162, 14);
    m_editPath->setReadOnly(true);
    m_btnBrowse = Place(new QPushButton(QStringLiteral("浏览"), this), IDC_BROWSE, 231, 82, 50, 14);
    m_chkRun = Place(new QCheckBox(QStringLiteral("烧录后运行程序"), this), IDC_RUN_AFTER, 29, 110, 72, 10);
    m_chkRun->setChecked(m_bRunAfterDownload != 0);
    m_list = Place(new QTreeWidget(this), IDC_RECORDS, 29, 123, 251, 50);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("产品系列"), QStringLiteral("产品型号"),
                             QStringLiteral("软件类型"), QStringLiteral("芯片型号")});
    const int widths[] = {100, 120, 80, 120}; // the first column also holds the check box
    for (int i = 0; i < 4; ++i)
        m_list->setColumnWidth(i, widths[i]);
    // Room for about ten lines of the step log.
    m_editLog = Place(new QPlainTextEdit(this), IDC_LOG, 29, 175, 251, 91);
    m_editLog->setReadOnly(true);
    m_progress = Place(new QProgressBar(this), IDC_PROGRESS, 29, 267, 250, 14);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_stProgress = Place(new QLabel(this), IDC_PROGRESS_TEXT, 33, 284, 78, 12);
    m_result = Place(new CLabel(this), IDC_RESULT, 114, 284, 65, 12);
    m_result->m_nStyle = CLabel::SS_CENTERIMAGE;
    m_btnBurn = Place(new QPushButton(QStringLiteral("烧录"), this), IDC_BURN, 33, 300, 50, 14);
    m_btnBurn->setDefault(true);
    m_btnRefresh = Place(new QPushButton(QStringLiteral("更新串口"), this), IDC_REFRESH, 125, 299, 51, 14);
    m_btnClose = Place(new QPushButton(QStringLiteral("关闭"), this), IDC_CLOSE, 219, 299, 50, 14);
    m_btnClose->setAutoDefault(false);
    m_btnBrowse->setAutoDefault(false);
    m_btnRefresh->setAutoDefault(false);

    connect(m_btnBrowse, &QPushButton::clicked, this, &CFenwrightDlg::OnBrowse);
    connect(m_btnBurn, &QPushButton::clicked, this, &CFenwrightDlg::OnBurn);
    connect(m_btnClose, &QPushButton::clicked, this, &CFenwrightDlg::OnClose);
    connect(m_btnRefresh, &QPushButton::clicked, this, &CFenwrightDlg::OnRefreshPorts);
    connect(m_list, &QTreeWidget::itemChanged, this, &CFenwrightDlg::OnRecordItemChanged);

    OnRefreshPorts();
}

CFenwrightDlg::~CFenwrightDlg()
{
    // The worker posts to this window: it ends before the window goes.
    StopWorker();
    DetachReceiver();
    if (m_pPort)
        m_pPort->Close();
    m_list->clear();
    m_records.RemoveAll(TRUE);
}

void CFenwrightDlg::PostToDialog(UINT msg, WPARAM wParam, LPARAM lParam)
{
    platform::PostMessage(GetSafeHwnd(), msg, wParam, lParam);
}

void CFenwrightDlg::FitPortBox()
{
    // From its own width up to the path box's right edge; the list pops up as wide as it needs.
    constexpr int kMinWidth = 48 * kDx, kMaxWidth = 162 * kDx;
    const QFontMetrics metrics(m_cbPort->font());
    int widest = 0;
    for (int i = 0; i < m_cbPort->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_cbPort->itemText(i)));
    // The arrow, the frames and the edit's margins.
    const int extra = m_cbPort->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    m_cbPort->resize(std::clamp(widest + extra, kMinWidth, kMaxWidth), m_cbPort->height());
    m_cbPort->view()->setMinimumWidth(widest + extra);
}

void CFenwrightDlg::OnRefreshPorts()
{
    m_cbPort->clear();
    for (const std::string& path : platform::EnumerateSerialPorts()) {
        const QString name = QString::fromStdString(path);
        m_cbPort->addItem(name, name);
    }
    m_cbPort->setCurrentIndex(m_cbPort->count() > 0 ? 0 : -1);
}

void CFenwrightDlg::OnBrowse()
{
    const QString path = platform::GetOpenFileName(this, QStringLiteral("打开App文件"),
                                                   QStringLiteral("App文件 (*.bin);;All Files (*)"));
    if (path.isEmpty())
        return;
    m_editPath->setText(path);
    QString error;
    // The rows point at the records: they go before the records are replaced.
    m_list->clear();
    if (ReadContainer(path, m_records, error))
        FillRecordList();
    else
        platform::MessageBox(this, error.isEmpty() ? QStringLiteral("文件解析失败！") : error);
}

void CFenwrightDlg::FillRecordList()
{
    m_list->clear();
    LoadCatalogue(m_strCataloguePath, *m_pCatalogue);
    const CCatalogue& cat = *m_pCatalogue;
    QSignalBlocker block(m_list);
    // Every record gets a row, so nothing goes into the drive unseen.
    for (CBootData* r : m_records) {
        const CProductLine* line = cat.company.FindChildById(r->productLine);
        const CProductModel* series = line ? line->FindChildById(r->series) : nullptr;
        const CModuleType* model = series ? series->FindChildById(r->model) : nullptr;
        QString chip, type;
        if (r->chipType <= 4) {
            chip = names::kChipNames[r->chipType];
            if (r->chipType <= 1) {
                const CMCU* m = cat.mcus.Find(r->mcu);
                type = m ? m->GetName() : Unknown(r->mcu);
            } else if (r->chipType == 2) {
                const CFPGA* f = cat.fpgas.Find(r->fpga);
                type = f ? f->GetName() : Unknown(r->fpga);
            } else {
                type = QStringLiteral("-");
            }
        } else {
            chip = QStringLiteral("-");
        }
        auto* item = new QTreeWidgetItem(m_list, {series ? series->GetName() : Unknown(r->series),
                                                  model ? model->GetName() : Unknown(r->model), chip, type});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r->selected ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(r)));
    }
}

void CFenwrightDlg::OnRecordItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != 0 || !item)
        return;
    auto* r = static_cast<CBootData*>(item->data(0, Qt::UserRole).value<void*>());
    if (r)
        r->selected = item->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

void CFenwrightDlg::EnableControls(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbType, m_cbPort, m_cbBaud, m_btnBrowse, m_btnBurn,
                                                      m_editStation, m_list})
        w->setEnabled(enable);
}

void CFenwrightDlg::OnBurn()
{
    m_progress->setValue(0);
    m_progress->hide();
    m_stProgress->clear();
    m_result->clear();
    m_stOnline->clear();
    m_logText.clear();
    m_editLog->clear();
    m_strCheckError.clear();
    bool ok = false;
    const int station = m_editStation->text().toInt(&ok);
    if (ok)
        m_nStation = station;
    m_bRunAfterDownload = m_chkRun->isChecked() ? TRUE : FALSE;

    bool anyTicked = false;
    for (CBootData* r : m_records)
        anyTicked = anyTicked || r->selected;
    if (!anyTicked) {
        platform::MessageBox(this, QStringLiteral("请选择下载文件"));
        StopWorker();
        return;
    }
    StopWorker();
    m_pPort->Close();

    // A typed text counts only when it names an entry.
    const int baud = m_cbBaud->findText(m_cbBaud->currentText());
    const int port = m_cbPort->findText(m_cbPort->currentText());
    if (baud < 0) {
        platform::MessageBox(this, QStringLiteral("请选择波特率"));
        return;
    }
    if (port < 0) {
        platform::MessageBox(this, QStringLiteral("请选择串口"));
        return;
    }
    SetPortName(m_cbPort->itemData(port).toString().toStdString());
    m_nBaudIndex = baud;
    m_strFileBox = m_editPath->text();
    EnableControls(false);
    StartWorker();
}

// Closing never waits for the worker: it is told to quit and the window goes at once; the worker
// ends what the drive needs (the YModem end sequence and its waits) on its own thread, and the
// program waits for it afterwards in WaitForWorkerOut, with its event loop running.
void CFenwrightDlg::OnClose()
{
    RequestQuit();
    accept();
}

void CFenwrightDlg::reject()
{
    RequestQuit();
    QDialog::reject();
}

void CFenwrightDlg::WaitForWorkerOut()
{
    if (WorkerRunning()) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (!WorkerRunning())
                loop.quit();
        });
        poll.start(20);
        loop.exec();
    }
    StopWorker(); // the routine has returned: only the thread is joined
}

void CFenwrightDlg::AppendLog(const QString& text, bool separateWhenBoxNotEmpty)
{
    if (separateWhenBoxNotEmpty && !m_logText.isEmpty())
        m_logText += QStringLiteral("\r\n");
    m_logText += text;
    QString shown = m_logText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_editLog->setPlainText(shown);
    m_editLog->verticalScrollBar()->setValue(m_editLog->verticalScrollBar()->maximum());
}

LRESULT CFenwrightDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_BURN_PROGRESS) {
        if (wParam == 0) {
            m_progress->show();
        } else if (wParam == 2) {
            m_stProgress->setText(QStringLiteral("下载进度%1%").arg(lParam));
            m_progress->setValue(static_cast<int>(lParam));
        } else if (wParam == 3) {
            if (lParam != 0) {
                m_progress->setValue(100);
                m_stProgress->setText(QStringLiteral("下载进度100%"));
                m_result->m_crText = QColor(0, 0, 0);
                m_result->setText(QStringLiteral("下载成功"));
            } else {
                m_result->m_crText = QColor(255, 0, 0);
                m_result->setText(QStringLiteral("下载失败"));
            }
            m_result->update();
        }
    } else if (msg == WM_BURN_LOG) {
        if (wParam == 0) {
            const auto label = TakeOnlineLabel();
            QString text = OnlineDeviceText(label.data(), m_pCatalogue.get());
            m_stOnline->setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        } else if (wParam == 1) {
            AppendLog(StepText(static_cast<int>(lParam)), true);
        } else if (wParam == 4) {
            AppendLog(StepText(17, static_cast<std::int64_t>(lParam)), true);
        } else if (wParam == 2) {
            const QString text = ErrorText(static_cast<int>(lParam), m_strCheckError, m_lastStatus);
            AppendLog(text, !text.isEmpty());
        } else if (wParam == 3) {
            AppendLog(QStringLiteral("\r\n烧录成功，共耗时%1s").arg(lParam), false);
        }
    } else if (msg == WM_BURN_DONE) {
        // Only now: while the worker runs it reads the records and the settings.
        EnableControls(true);
    }
    return 0;
}

} // namespace fenwright
