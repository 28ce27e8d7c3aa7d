#pragma once
// The transfer dialogs of the parameter view: writing a list into the drive (138), the list about
// to be written (164) and reading a list from the drive (139). The worker posts its progress, its
// failure lines and its end report to the dialog in that order; a clean run closes the dialog by
// itself, a failed one stays open with its lines. Closing stops the worker and joins it.
#include "params/kovalin/DBParameter.h"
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

class CSysParam;
class CThread;

constexpr UINT WM_TRANSFER_END = platform::WM_USER + 1;      // 1025: wParam 1, lParam 1 when failed
constexpr UINT WM_TRANSFER_PROGRESS = platform::WM_USER + 2; // wParam: the position
constexpr UINT WM_TRANSFER_LINE = platform::WM_USER + 3;     // a failure line is waiting

class CParamTransferDlg : public QDialog, public platform::MessageReceiver, protected ITransferSink
{
    Q_OBJECT
public:
    ~CParamTransferDlg() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Sets the list, runs the dialog; the worker starts when it shows.
    int DoModal();
    bool IsWorkerRunning() const { return m_pThread != nullptr; }
    bool Failed() const { return m_bFailed; }
    QStringList Lines() const;

    QList<CDBPARAMETER> m_arrParams;
    CMyProgressCtrl* m_progress = nullptr;
    QListWidget* m_list = nullptr; // 1088
    // Run after the end report (the view repaints from the map).
    std::function<void()> m_onEnd;

protected:
    CParamTransferDlg(CSysParam& settings, int id, int progressId, QWidget* parent);
    virtual bool Work() = 0; // on the worker thread; true when a counted failure happened
    void StartWorker();
    void StopWorker();
    TransferLink Link() const;
    void Progress(int position) override;
    void Line(const QString& text) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

    CSysParam& m_settings;
    std::atomic<bool> m_quit{false};

private:
    CThread* m_pThread = nullptr;
    mutable std::mutex m_lineLock;
    QStringList m_pending;
    bool m_bFailed = false;
    bool m_started = false;
};

class CDlgParamUpload : public CParamTransferDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 138;
    explicit CDlgParamUpload(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamUpload() override { StopWorker(); }

protected:
    bool Work() override;
};

class CDlgParamDownload : public CParamTransferDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 139;
    explicit CDlgParamDownload(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamDownload() override { StopWorker(); }
    BOOL m_bFactoryAccess = FALSE;
    BOOL m_bStoreRaw = TRUE;

protected:
    bool Work() override;
};

// The list about to be written: button 1 goes on, 2 goes back.
class CDlgParamUploadList : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 164;
    CDlgParamUploadList(const QList<CDBPARAMETER>& params, QWidget* parent = nullptr);
    QListWidget* m_list = nullptr; // 1088
};

} // namespace kovalin
