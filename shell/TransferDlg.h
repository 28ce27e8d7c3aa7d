#pragma once
// What both editions' parameter transfer dialogs share: a progress bar and a failure list, a
// worker that posts its progress, its failure lines and its end report in that order, a clean run
// that closes the dialog by itself and a failed one that stays open with its lines; Enter and Esc
// do nothing, and closing stops the worker and joins it.
#include "params/kovalin/ParamTransfer.h"
#include "platform/WindowMessage.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class CMyProgressCtrl;
class QListWidget;

namespace kovalin {
class CThread;
}

namespace shell {

constexpr UINT WM_TRANSFER_END = platform::WM_USER + 1;      // 1025: wParam 1, lParam 1 when failed
constexpr UINT WM_TRANSFER_PROGRESS = platform::WM_USER + 2; // wParam: the position
constexpr UINT WM_TRANSFER_LINE = platform::WM_USER + 3;     // a failure line is waiting

class CTransferDlgBase : public QDialog, public platform::MessageReceiver, protected kovalin::ITransferSink
{
    Q_OBJECT
public:
    ~CTransferDlgBase() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Runs the dialog; the worker starts when it shows.
    int DoModal();
    bool IsWorkerRunning() const { return m_pThread != nullptr; }
    bool Failed() const { return m_bFailed; }
    QStringList Lines() const;

    CMyProgressCtrl* m_progress = nullptr;
    QListWidget* m_list = nullptr; // 1088
    // Run after the end report (the view repaints from its model).
    std::function<void()> m_onEnd;

protected:
    CTransferDlgBase(int id, int progressId, QWidget* parent);
    virtual bool Work() = 0; // on the worker thread; true when a counted failure happened
    virtual int StepCount() const = 0;
    // On the user-interface thread once the worker ended, before m_onEnd.
    virtual void WorkerEnded() {}
    virtual kovalin::CThread* NewThread() const;
    void StartWorker();
    void StopWorker();
    void Progress(int position) override;
    void Line(const QString& text) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

    std::atomic<bool> m_quit{false};

private:
    kovalin::CThread* m_pThread = nullptr;
    mutable std::mutex m_lineLock;
    QStringList m_pending;
    bool m_bFailed = false;
    bool m_started = false;
};

// The confirmation list's look: the list 1088 with OK (1) and Cancel (2).
class CUploadListDlgBase : public QDialog
{
    Q_OBJECT
public:
    QListWidget* m_list = nullptr; // 1088

protected:
    // `lines` are shown; none: `emptySuffix` is added to the caption.
    CUploadListDlgBase(int id, const QString& caption, const QStringList& lines, const QString& emptySuffix,
                       QWidget* parent);
};

} // namespace shell
