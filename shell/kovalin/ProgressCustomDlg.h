#pragma once
// A small modal dialog that waits for the drive to finish an operation it runs by itself (storing
// motor parameters, for example): a worker polls one register every 100 ms until it reads the done
// or the fail value or the time limit runs out, and moves the progress bar meanwhile.
#include "platform/WinTypes.h"
#include "platform/WindowMessage.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace kovalin {

class CInterfaceModbusRtu;
class CThread;
struct ProgressRequest;
struct ProgressResult;

// Posted by the worker: wParam 2 running (lParam percent), 1 done, 0 time-out or read failure,
// -1 the fail value was read.
constexpr UINT WM_PROGRESS_CUSTOM = platform::WM_USER + 261; // 1285

class CProgressCustomDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6173;
    static constexpr int IDC_PROGRESS = 6096;
    static constexpr int IDC_CAPTION = 6785;

    // `link` is the drive link the worker reads through; null: the settings object's link.
    explicit CProgressCustomDlg(QWidget* parent = nullptr, CInterfaceModbusRtu* link = nullptr);
    ~CProgressCustomDlg() override;

    // IDOK when the drive reported done; IDCANCEL on time-out, read failure, the fail value, or a
    // time limit of 0 or below (refused: no worker runs).
    int DoModal();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The worker's last end report: 1 done, 0 time-out or read failure, -1 fail value.
    int EndCode() const { return m_nEndCode; }

    CThread* m_pThread = nullptr;
    QProgressBar* m_progress = nullptr;
    int m_nTimeLimit = 0; // milliseconds
    QString m_strCaption;
    int m_nRegister = 0;
    int m_nDoneValue = -1;
    int m_nFailValue = -1;

private:
    void OnInitDialog();
    void StopWorker();

    CInterfaceModbusRtu* m_pLink;
    int m_nEndCode = 0;
    QLabel* m_caption = nullptr;
};

// Shows the dialog for one request of the settings object's progress seam (on the user-interface
// thread, through the settings object's link) and tells how it ended.
ProgressResult RunProgressDialog(QWidget* parent, const ProgressRequest& request);

// Puts this dialog behind the settings object's progress seam, so that SaveMotorParamsAndRestart
// shows it and learns how it ended. The dialogs are created with `parent` (may be null). Call once
// on the user-interface thread.
void InstallProgressDialogRunner(QWidget* parent);

} // namespace kovalin
