#pragma once
// The DI/DO monitor of the selected slave ("DIDO状态监控"): each terminal's state and assigned
// function, refreshed by a worker every 500 ms, and forcing of inputs and outputs after the safety
// questions. One page serves both families: 6102 for the EtherCAT drive series (DI7 hidden, no
// DO4/DO5), 6808 for the others. The slave is the one selected when the page opens, so a release
// always reaches the drive that was forced. Closing releases the force; a release that fails is
// reported and the page stays unless the engineer confirms.
#include "link/tessvane/SlaveLink.h"
#include "link/tessvane/Thread.h"
#include "params/tessvane/DIDOStatus.h"
#include "platform/WindowMessage.h"

#include <QDialog>
#include <QPixmap>

#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessvane {

class CSysParam;

class CDIDOStatusDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6102;
    static constexpr UINT WM_STATUS_REFRESH = platform::WM_USER + 1; // 1025
    // Mode buttons.
    static constexpr int IDC_FORCE_DI = 6687, IDC_FORCE_DO = 6689, IDC_FORCE_BOTH = 6691,
                         IDC_FORCE_OFF = 6688;

    // The EtherCAT page; modeless, deleted when closed.
    explicit CDIDOStatusDlg(CSysParam& settings, QWidget* parent = nullptr);
    ~CDIDOStatusDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnModeButton(int id);
    void OnForceBox(int id);

    bool IsEtherCATPage() const { return m_bEtherCAT; }
    // The worker runs (tests join it through close()).
    bool IsMonitoring() const;

protected:
    CDIDOStatusDlg(CSysParam& settings, bool etherCAT, int idd, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row
    {
        DIDOTerminal terminal;
        QLabel* indicator = nullptr;
        QLineEdit* name = nullptr;
        QCheckBox* force = nullptr;
    };
    void Build();
    void StartMonitor();
    void StopMonitor();
    static DWORD Worker(void* param);
    // Releases the force, 0x031E = 0 first; false when a write failed.
    bool Release();
    // Forcing off: both groups disabled, every box cleared to "强制-L", "关闭强制使能" checked.
    void ShowForceOff();
    void EnableGroup(bool outputs, bool enable);
    void ShowState(bool outputs, WORD word);
    void PushNames();

    CSysParam& m_settings;
    const bool m_bEtherCAT;
    std::unique_ptr<CSlaveLink> m_link;
    std::unique_ptr<CDIDONameReader> m_names;
    std::unique_ptr<CThread> m_pThread;
    std::vector<Row> m_rows;
    std::vector<QRadioButton*> m_modes;
    QPixmap m_green, m_grey;
    bool m_released = false;
};

// The page of the other drive series (6808).
class CDIDOStatusPDlg : public CDIDOStatusDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 6808;
    explicit CDIDOStatusPDlg(CSysParam& settings, QWidget* parent = nullptr);
};

} // namespace tessvane
