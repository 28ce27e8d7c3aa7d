#include "shell/kovalin/ProgressCustomDlg.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/Thread.h"
#include "params/kovalin/SysParam.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kovalin {

CProgressCustomDlg::CProgressCustomDlg(QWidget* parent, CInterfaceModbusRtu* link)
    : QDialog(parent), platform::MessageReceiver(this), m_pLink(link)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("进度条"));
    setModal(true);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QString::number(IDC_CAPTION));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QString::number(IDC_PROGRESS));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_progress);
    resize(360, 90);
}

CProgressCustomDlg::~CProgressCustomDlg()
{
    DetachReceiver();
    StopWorker();
}

void CProgressCustomDlg::StopWorker()
{
    if (!m_pThread)
        return;
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // waits for the worker; every read it makes is bounded
    m_pThread = nullptr;
}

int CProgressCustomDlg::DoModal()
{
    if (m_nTimeLimit <= 0) {
        platform::LogWarning(QStringLiteral("progress dialog: time limit %1 ms refused").arg(m_nTimeLimit));
        return IDCANCEL;
    }
    OnInitDialog();
    const int result = exec();
    StopWorker();
    return result == IDOK ? IDOK : IDCANCEL;
}

void CProgressCustomDlg::OnInitDialog()
{
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_caption->setText(m_strCaption);
    if (m_pThread)
        return;

    CInterfaceModbusRtu* link = m_pLink ? m_pLink : &GetSysParam().m_ModbusOper;
    const platform::HWND owner = GetSafeHwnd();
    const int limit = m_nTimeLimit;
    const UINT reg = static_cast<UINT>(m_nRegister);
    const int doneValue = m_nDoneValue;
    const int failValue = m_nFailValue;

    m_pThread = new CThread;
    m_pThread->SetExitTimeOut(2000);
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(
        [=](void* param) -> DWORD {
            auto* thread = static_cast<CThread*>(param);
            if (thread->IsQuit())
                return 0;
            int elapsed = 0;
            long long progress = 0; // hundredths of a millisecond: progress / limit is the percent
            for (;;) {
                const long long percent = progress / limit;
                if (elapsed > limit) {
                    platform::PostMessage(owner, WM_PROGRESS_CUSTOM, 0, 0);
                    return 0;
                }
                UINT value = 0;
                if (!link->ReadReg16(reg, &value, 10)) {
                    platform::PostMessage(owner, WM_PROGRESS_CUSTOM, 0, 0);
                    return 0;
                }
                if (static_cast<int>(value) == doneValue) {
                    platform::PostMessage(owner, WM_PROGRESS_CUSTOM, 1, 0);
                    return 0;
                }
                if (static_cast<int>(value) == failValue) {
                    platform::PostMessage(owner, WM_PROGRESS_CUSTOM, static_cast<WPARAM>(-1), 0);
                    return 0;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                elapsed += 100;
                progress += 10000;
                platform::PostMessage(owner, WM_PROGRESS_CUSTOM, 2, static_cast<LPARAM>(percent));
                if (thread->IsQuit())
                    return 0;
            }
        },
        0, m_pThread);
}

LRESULT CProgressCustomDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PROGRESS_CUSTOM)
        return 0;
    switch (static_cast<LPARAM>(wParam)) {
    case 2:
        m_progress->setValue(static_cast<int>(std::clamp<LPARAM>(lParam, 0, 100)));
        break;
    case 1:
        m_nEndCode = 1;
        m_progress->setValue(100);
        done(IDOK);
        break;
    case 0:
        m_nEndCode = 0;
        done(IDCANCEL);
        break;
    case -1:
        m_nEndCode = -1;
        done(IDCANCEL);
        platform::MessageBox(parentWidget(), QString::fromUtf8("操作失败"), QString(), MB_OK);
        break;
    default:
        break;
    }
    return 0;
}

ProgressResult RunProgressDialog(QWidget* parent, const ProgressRequest& request)
{
    CProgressCustomDlg dialog(parent);
    dialog.m_strCaption = request.caption;
    dialog.m_nRegister = request.reg;
    dialog.m_nDoneValue = request.doneValue;
    dialog.m_nFailValue = request.failValue;
    dialog.m_nTimeLimit = request.timeLimitMs;
    ProgressResult result;
    result.button = dialog.DoModal();
    result.endCode = dialog.EndCode();
    return result;
}

void InstallProgressDialogRunner(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    SetProgressRunner(
        [owner](const ProgressRequest& request) { return RunProgressDialog(owner.data(), request); });
}

} // namespace kovalin
