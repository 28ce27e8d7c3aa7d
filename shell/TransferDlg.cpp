/*
 * Runs a parameter transfer on a worker thread behind a dialog, and provides the list dialog for
 * confirmation. The first show starts the worker, which runs Work() and reports through Progress
 * and Line. These only post messages, so the widgets are changed on the user-interface thread, in
 * OnMessage. The end message joins the worker, stores the outcome and notifies the derived class
 * and m_onEnd. Closing by any route goes through StopWorker, which can be called repeatedly.
 */
#include "shell/TransferDlg.h"
#include "link/kovalin/Thread.h"
#include "shell/DialogText.h"
#include "shell/controls/MyProgressCtrl.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

CTransferDlgBase::CTransferDlgBase(int id, int progressId, QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this)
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

CTransferDlgBase::~CTransferDlgBase()
{
    // The worker is joined before the receiver detaches, because it posts to this window while it
    // runs.
    StopWorker();
    DetachReceiver();
}

// The result code does not tell success: a clean run ends through close(), which QDialog treats as
// a rejection. Failed() holds the outcome once the end report has been handled.
int CTransferDlgBase::DoModal()
{
    return exec();
}

// Reads the list widget, so call it on the user-interface thread; lines still waiting in m_pending
// are not included.
QStringList CTransferDlgBase::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines.append(m_list->item(i)->text());
    return lines;
}

kovalin::CThread* CTransferDlgBase::NewThread() const
{
    return new kovalin::CThread;
}

void CTransferDlgBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_started is never reset, so showing the same dialog again neither clears its list nor
    // repeats the transfer. Starting here rather than in the constructor lets StepCount() and
    // Work() reach the derived class.
    if (!m_started) {
        m_started = true;
        m_progress->setRange(0, StepCount());
        m_progress->setValue(0);
        m_list->clear();
        StartWorker();
    }
}

void CTransferDlgBase::StartWorker()
{
    if (m_pThread)
        return;
    // Cleared before the thread starts, so that the new run does not see the stop request of an
    // earlier one.
    m_quit = false;
    m_pThread = NewThread();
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

void CTransferDlgBase::StopWorker()
{
    if (!m_pThread)
        return;
    // Both flags are raised before the delete, since joining first would wait for the transfer to
    // run its full course.
    m_quit = true;
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // joins: every request ends within its time-out
    m_pThread = nullptr;
}

void CTransferDlgBase::Progress(int position)
{
    platform::PostMessage(GetSafeHwnd(), WM_TRANSFER_PROGRESS, static_cast<WPARAM>(position), 0);
}

void CTransferDlgBase::Line(const QString& text)
{
    {
        // The text travels in m_pending and the message is only a signal. The lock ends before the
        // post, so it is held just for the append.
        std::lock_guard<std::mutex> g(m_lineLock);
        m_pending.append(text);
    }
    platform::PostMessage(GetSafeHwnd(), WM_TRANSFER_LINE, 0, 0);
}

LRESULT CTransferDlgBase::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TRANSFER_PROGRESS:
        m_progress->setValue(static_cast<int>(wParam));
        return 0;
    case WM_TRANSFER_LINE: {
        QStringList lines;
        {
            std::lock_guard<std::mutex> g(m_lineLock);
            // Takes everything waiting. If two lines were appended before the first message is
            // handled, that message shows both and the second finds an empty list.
            lines.swap(m_pending);
        }
        m_list->addItems(lines);
        return 0;
    }
    case WM_TRANSFER_END:
        if (wParam == 0)
            return 0;
        StopWorker(); // it has ended: this only joins
        // Set after the join and before the two callbacks, so that both see a stopped worker and
        // the final Failed().
        m_bFailed = lParam != 0;
        WorkerEnded();
        if (m_onEnd)
            m_onEnd();
        if (!m_bFailed)
            close();
        return 0;
    default:
        return 0;
    }
}

void CTransferDlgBase::closeEvent(QCloseEvent* event)
{
    StopWorker();
    QDialog::closeEvent(event);
}

void CTransferDlgBase::done(int result)
{
    // QDialog's accept and reject end here without a close event, so the worker has to be stopped
    // here as well as in closeEvent.
    StopWorker();
    QDialog::done(result);
}

void CTransferDlgBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog would let Enter press a default button and Esc reject the dialog, which would stop a
    // running transfer.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

CUploadListDlgBase::CUploadListDlgBase(int id, const QString& caption, const QStringList& lines,
                                       const QString& emptySuffix, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(id));
    setWindowTitle(caption);
    TranslateDialog(this, id);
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
    m_list->addItems(lines);
    if (lines.isEmpty())
        setWindowTitle(windowTitle() + emptySuffix);
    resize(420, 320);
}

} // namespace shell
