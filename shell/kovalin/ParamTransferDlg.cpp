#include "shell/kovalin/ParamTransferDlg.h"
#include "link/kovalin/Thread.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"
#include "shell/controls/MyProgressCtrl.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalin {

namespace {
bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}
} // namespace

CParamTransferDlg::CParamTransferDlg(CSysParam& settings, int id, int progressId, QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this), m_settings(settings)
{
    setObjectName(QString::number(id));
    auto* layout = new QVBoxLayout(this);
    m_progress = new CMyProgressCtrl(this);
    m_progress->setObjectName(QString::number(progressId));
    m_progress->setMinimumHeight(22);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1088"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_progress);
    layout->addWidget(m_list);
    resize(460, 300);
}

CParamTransferDlg::~CParamTransferDlg()
{
    StopWorker();
    DetachReceiver();
}

int CParamTransferDlg::DoModal()
{
    return exec();
}

QStringList CParamTransferDlg::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines.append(m_list->item(i)->text());
    return lines;
}

TransferLink CParamTransferDlg::Link() const
{
    TransferLink link;
    link.link = &m_settings.m_ModbusOper;
    link.lowWordFirst = m_settings.m_bLowWordFirst;
    link.codes = &m_settings;
    return link;
}

void CParamTransferDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_progress->setRange(0, static_cast<int>(m_arrParams.size()));
        m_progress->setValue(0);
        m_list->clear();
        StartWorker();
    }
}

void CParamTransferDlg::StartWorker()
{
    if (m_pThread)
        return;
    m_quit = false;
    m_pThread = new CThread;
    m_pThread->SetExitTimeOut(2000);
    m_pThread->SetCustomData(this);
    const platform::HWND self = GetSafeHwnd();
    m_pThread->StartThread(
        [this, self](void*) -> DWORD {
            const bool failed = Work();
            platform::PostMessage(self, WM_TRANSFER_END, 1, failed ? 1 : 0);
            return 0;
        },
        0, nullptr);
}

void CParamTransferDlg::StopWorker()
{
    if (!m_pThread)
        return;
    m_quit = true;
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // joins: every request ends within its time-out
    m_pThread = nullptr;
}

void CParamTransferDlg::Progress(int position)
{
    platform::PostMessage(GetSafeHwnd(), WM_TRANSFER_PROGRESS, static_cast<WPARAM>(position), 0);
}

void CParamTransferDlg::Line(const QString& text)
{
    {
        std::lock_guard<std::mutex> g(m_lineLock);
        m_pending.append(text);
    }
    platform::PostMessage(GetSafeHwnd(), WM_TRANSFER_LINE, 0, 0);
}

LRESULT CParamTransferDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TRANSFER_PROGRESS:
        m_progress->setValue(static_cast<int>(wParam));
        return 0;
    case WM_TRANSFER_LINE: {
        QStringList lines;
        {
            std::lock_guard<std::mutex> g(m_lineLock);
            lines.swap(m_pending);
        }
        m_list->addItems(lines);
        return 0;
    }
    case WM_TRANSFER_END:
        if (wParam == 0)
            return 0;
        StopWorker(); // it has ended: this only joins
        m_bFailed = lParam != 0;
        if (m_onEnd)
            m_onEnd();
        if (!m_bFailed)
            close();
        return 0;
    default:
        return 0;
    }
}

void CParamTransferDlg::closeEvent(QCloseEvent* event)
{
    StopWorker();
    QDialog::closeEvent(event);
}

void CParamTransferDlg::done(int result)
{
    StopWorker();
    QDialog::done(result);
}

void CParamTransferDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

CDlgParamUpload::CDlgParamUpload(CSysParam& settings, QWidget* parent)
    : CParamTransferDlg(settings, IDD, 1141, parent)
{
    setWindowTitle(Chinese() ? QString::fromUtf8("参数写入") : QStringLiteral("Parameter Writing"));
    shell::TranslateDialog(this, IDD);
}

bool CDlgParamUpload::Work()
{
    return RunParamWrite(m_arrParams, m_settings.m_arrDIs, Link(), m_quit, *this);
}

CDlgParamDownload::CDlgParamDownload(CSysParam& settings, QWidget* parent)
    : CParamTransferDlg(settings, IDD, 1140, parent)
{
    setWindowTitle(Chinese() ? QString::fromUtf8("参数读取") : QStringLiteral("Reading Parameter"));
    shell::TranslateDialog(this, IDD);
}

bool CDlgParamDownload::Work()
{
    return RunParamRead(m_arrParams, m_bFactoryAccess, m_bStoreRaw, Link(), m_settings.m_ParamMap, m_quit,
                        *this);
}

CDlgParamUploadList::CDlgParamUploadList(const QList<CDBPARAMETER>& params, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Chinese() ? QString::fromUtf8("写入参数列表") : QStringLiteral("Writed Parameter List"));
    shell::TranslateDialog(this, IDD);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1088"));
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, QColor(186, 110, 64));
    m_list->setPalette(pal);
    layout->addWidget(m_list);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (qsizetype i = 0; i < params.size(); ++i)
        m_list->addItem(QString::asprintf("【%03d】【", static_cast<int>(i + 1)) + params[i].m_strName +
                        QString::fromUtf8("】"));
    if (params.isEmpty())
        setWindowTitle(windowTitle() + LoadResString(6347));
    resize(420, 320);
}

} // namespace kovalin
