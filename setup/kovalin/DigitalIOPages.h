#pragma once
// The digital I/O windows: the function page (6821) with one row per terminal, and the live DI/DO
// monitor (6102) whose worker refreshes the lamps and function texts every 500 ms and whose
// buttons force inputs and outputs; forcing is released when the monitor closes.
#include "platform/WindowMessage.h"
#include "setup/kovalin/DigitalIO.h"
#include "setup/kovalin/ParamSettingPage.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kovalin {

class CThread;
class CValueList;

// One terminal's row of the function page (template 6196): label 6847, function 6848, polarity 6353.
class CBaseDIDOSettingControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int IDD = 6196;
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 34;
    explicit CBaseDIDOSettingControl(CDIDOSettingRow& row, QWidget* parent = nullptr);
    void CreateControl(const QPoint& pos, QWidget* parent);
    CValueList* Function() const { return m_function; }
    CValueList* Polarity() const { return m_polarity; }

private:
    CDIDOSettingRow& m_row;
    CValueList* m_function = nullptr;
    CValueList* m_polarity = nullptr;
};

class CDigitalSettingChildDlg : public CParamSettingPage, public IntetrfaceDiagramSetting
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6821;
    CDigitalSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                            const IOConfigArray& inputs, const IOConfigArray& outputs,
                            QWidget* parent = nullptr);

    void DiagramHook() override {}
    BOOL ReadFromDrive(QString& error) override { return CParamSettingPage::ReadFromDrive(error); }
    BOOL WriteToDrive(QString& error) override { return CParamSettingPage::WriteToDrive(error); }
    void ShowDefaultValues() override { CParamSettingPage::ShowDefaultValues(); }

    const std::vector<CBaseDIDOSettingControl*>& RowControls() const { return m_rows; }

protected:
    void OnInitControls() override;
    void OnDestroy() override;

private:
    std::vector<CBaseDIDOSettingControl*> m_rows;
};

// One terminal's row of the monitor (template 6869): pin 6867, name 6866, function 6865, lamp
// 6868 and the force button 6869.
class CBaseDIDOStatusControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 430;
    static constexpr int kHeight = 30;
    CBaseDIDOStatusControl(CDIDOMonitorModel& model, int row, QWidget* parent = nullptr);
    // Shows the row as the model last published it.
    void ShowLamp();
    QPushButton* ForceButton() const { return m_force; }
    bool LampLit() const { return m_bLit; }
    QString FunctionText() const;

private:
    CDIDOMonitorModel& m_model;
    const int m_nRow;
    QLabel* m_lamp = nullptr;
    QLineEdit* m_function = nullptr;
    QPushButton* m_force = nullptr;
    bool m_bLit = false;
};

class CDIDOStatusDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6102;
    static constexpr UINT WM_ROWS_REFRESHED = platform::WM_USER + 1; // 1025
    static constexpr int IDC_FORCE_DI = 6687;
    static constexpr int IDC_FORCE_DO = 6689;
    static constexpr int IDC_FORCE_BOTH = 6691;
    static constexpr int IDC_FORCE_OFF = 6688;

    CDIDOStatusDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes, const IOConfigArray& inputs,
                   const IOConfigArray& outputs, QWidget* parent = nullptr);
    ~CDIDOStatusDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CDIDOMonitorModel& Model() { return m_model; }
    const std::vector<CBaseDIDOStatusControl*>& Rows() const { return m_rows; }
    // Stops and joins the worker, releases forcing (a failed release is said), once.
    void Shutdown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnEnable(int id);
    void ShowButtons();

    CDIDOMonitorModel m_model;
    std::vector<CBaseDIDOStatusControl*> m_rows;
    std::unique_ptr<CThread> m_worker;
    QPushButton* m_buttons[4] = {};
    bool m_bShutDown = false;
};

} // namespace kovalin
