#pragma once
// The windows of a multi-slave transfer: the modal progress dialog (6811) the job's worker reports
// to, the list of the parameters that failed (1021 "读写参数失败反馈信息"), and the view that puts
// both behind a job.
#include "params/tessvane/SlaveTransferJob.h"
#include "platform/WindowMessage.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QTableView;

namespace tessvane {

class CSlaveProgressDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6811;
    // The worker's end (not one of the dialog's numbered messages).
    static constexpr UINT WM_SLAVE_TRANSFER_DONE = 0x1503;

    explicit CSlaveProgressDlg(QWidget* parent = nullptr);
    ~CSlaveProgressDlg() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Modal until the worker's end arrives (also when it came before this was called).
    void RunUntilDone();

    QProgressBar* Bar() const { return m_bar; }
    QLabel* Text() const { return m_text; }

public slots:
    // Closes only once the worker ended: the run waits for it anyway.
    void reject() override;

private:
    QProgressBar* m_bar = nullptr; // 6096
    QLabel* m_text = nullptr;      // 6785
    bool m_done = false;
};

class CTranslateFailedDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 1021;
    CTranslateFailedDialog(const std::vector<const CRWDataItem*>& items, QWidget* parent = nullptr);
    QTableView* List() const { return m_list; }
    // The texts of row `row`, column `column` (0 slave "%03d", 1 code, 2 name, 3 result).
    QString RowText(int row, int column) const;

private:
    std::vector<const CRWDataItem*> m_items; // the job's
    QTableView* m_list = nullptr;            // 1088
};

// A job's view: the progress dialog over `parent` and, after the run, the failure list.
std::unique_ptr<ISlaveTransferView> MakeSlaveTransferView(QWidget* parent);

} // namespace tessvane
