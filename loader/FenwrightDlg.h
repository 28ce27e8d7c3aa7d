#pragma once
// Fenwright's download dialog: port, baud rate, station and container; the records with their
// catalogue names; the burn runs on a worker that reports by posted messages.
#include "loader/DownloadHost.h"
#include "platform/WindowMessage.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class CLabel;

namespace fenwright {

class CFenwrightDlg : public QDialog, public platform::MessageReceiver, public CDownloadHost
{
    Q_OBJECT
public:
    enum ControlId
    {
        IDD = 103,
        IDC_PORT = 1000,
        IDC_BAUD = 1001,
        IDC_PATH = 1002,
        IDC_BROWSE = 1003,
        IDC_RECORDS = 1004,
        IDC_PROGRESS = 1005,
        IDC_BURN = 1006,
        IDC_CLOSE = 1007,
        IDC_TYPE = 1008,
        IDC_STATION = 1009,
        IDC_ONLINE = 1010,
        IDC_RUN_AFTER = 1011,
        IDC_REFRESH = 1014,
        IDC_LOG = 1016,
        IDC_PROGRESS_TEXT = 1017,
        IDC_RESULT = 1018,
    };

    explicit CFenwrightDlg(QWidget* parent = nullptr);
    ~CFenwrightDlg() override;

    // "config.dat" in the program folder's "firmware" folder unless set otherwise.
    QString m_strCataloguePath;

    void OnRefreshPorts();
    void OnBrowse();
    void OnBurn();
    void OnClose();

    void PostToDialog(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void reject() override;
    // After the dialog has closed: runs the event loop until the worker routine has returned.
    void WaitForWorkerOut();

private:
    void FillRecordList();
    void FitPortBox();
    void EnableControls(bool enable);
    void AppendLog(const QString& text, bool separateWhenBoxNotEmpty);
    void OnRecordItemChanged(QTreeWidgetItem* item, int column);

    QComboBox* m_cbType;
    QLineEdit* m_editStation;
    QComboBox* m_cbPort;
    QComboBox* m_cbBaud;
    QLabel* m_stOnline;
    QLineEdit* m_editPath;
    QPushButton* m_btnBrowse;
    QCheckBox* m_chkRun;
    QTreeWidget* m_list;
    QPlainTextEdit* m_editLog;
    QProgressBar* m_progress;
    QLabel* m_stProgress;
    CLabel* m_result;
    QPushButton* m_btnBurn;
    QPushButton* m_btnRefresh;
    QPushButton* m_btnClose;
    QString m_logText; // the log box's text with its CR LF line ends
};

} // namespace fenwright
