#pragma once
// The parameter backup and restore page (6902): the drive's parameters into a recipe file, a
// recipe file back into the drive. The transfers run on a worker that posts its progress and its
// end; the buttons stay disabled meanwhile, and closing the page stops and joins the worker.
#include "platform/WindowMessage.h"
#include "setup/kovalin/BackupRestore.h"
#include "shell/controls/TCard.h"

#include <atomic>
#include <memory>

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace kovalin {

class CSysParam;
class CThread;

class CBackAndRestoryChildDlg : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6902;
    static constexpr int IDC_BACKUP = 6945;
    static constexpr int IDC_RESTORE = 6946;
    static constexpr int IDC_PROGRESS = 6096;
    static constexpr int IDC_WITH_MOTOR = 6270;
    static constexpr UINT WM_TRANSFER_PROGRESS = platform::WM_USER + 40;
    static constexpr UINT WM_TRANSFER_END = platform::WM_USER + 41;

    // `link` carries the transfers (the settings' own link when null).
    CBackAndRestoryChildDlg(CSysParam& settings, CInterfaceModbusRtu* link = nullptr,
                            QWidget* parent = nullptr);
    ~CBackAndRestoryChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void OnBackupClicked();
    void OnRestoreClicked();
    bool IsRunning() const { return m_bRunning; }
    const QList<ParamCodeValue>& WorkingList() const { return m_list; }

private:
    BackupContext MakeContext() const;
    void StartWorker(int mode);
    void Finish();

    CSysParam& m_settings;
    CInterfaceModbusRtu* m_link;
    QPushButton* m_backup = nullptr;
    QPushButton* m_restore = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_withMotor = nullptr;

    std::unique_ptr<CThread> m_worker;
    std::atomic<bool> m_stop{false};
    bool m_bRunning = false;
    int m_nMode = 1; // 1 backup, 0 restore
    BackupContext m_context;
    QString m_strPath;
    QList<RecipeValue> m_values;
    QList<ParamCodeValue> m_list;
    // the worker's results, handed over with its end message
    BackupResult m_backupResult;
    RestoreResult m_restoreResult;
};

} // namespace kovalin
