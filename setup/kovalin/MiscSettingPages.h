#pragma once
// The soft-landing page 6913 (its parameters, Run/Stop, run mode, return box and done lamp), the
// language page 6914 and the MAC address page 6209 of PN drives.
#include "setup/kovalin/MacAddress.h"
#include "setup/kovalin/ParamSettingPage.h"
#include "setup/kovalin/SoftLanding.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kovalin {

class CSoftLaddingChildDlg : public CParamSettingPage,
                             public IntetrfaceDiagramSetting,
                             public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6913;
    static constexpr int IDC_RUN_MODE = 6400;
    static constexpr int IDC_RETURN = 6270;
    static constexpr int IDC_RUN = 6704;
    static constexpr int IDC_DONE_LAMP = 6864;

    // Without an environment: the program's drive link and settings.
    explicit CSoftLaddingChildDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
    ~CSoftLaddingChildDlg() override;

    void DiagramHook() override {}
    BOOL ReadFromDrive(QString& error) override { return CParamSettingPage::ReadFromDrive(error); }
    BOOL WriteToDrive(QString& error) override { return CParamSettingPage::WriteToDrive(error); }
    void ShowDefaultValues() override { CParamSettingPage::ShowDefaultValues(); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    CSoftLandingModel& Landing() const { return static_cast<CSoftLandingModel&>(Model()); }

protected:
    void OnInitControls() override;

private:
    void ShowState();

    QComboBox* m_mode = nullptr;
    QCheckBox* m_return = nullptr;
    QPushButton* m_run = nullptr;
    QLabel* m_lamp = nullptr;
};

class CLanguageSettingChildDlg : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6914;
    static constexpr int IDC_LANGUAGE = 6967;

    // `languageCode` is the program's ("CHS" or another); the choice goes to `iniPath` (empty:
    // setting.ini).
    CLanguageSettingChildDlg(const QString& languageCode, const QString& iniPath = QString(),
                             QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    QComboBox* List() const { return m_list; }

private:
    QString m_code;
    QString m_iniPath;
    QComboBox* m_list = nullptr;
};

class CMACSettingChildDialog : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6209;
    static constexpr int IDC_START = 6872;
    static constexpr int IDC_COUNT = 6873;
    static constexpr int IDC_STEP = 6875;
    static constexpr int IDC_GENERATE = 6874;
    static constexpr int IDC_LIST = 1088;
    static constexpr int IDC_ADDRESS = 6862;
    static constexpr int IDC_READ = 6663;
    static constexpr int IDC_WRITE = 6559;

    explicit CMACSettingChildDialog(CInterfaceModbusRtu* link, QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    CMacPageModel& Model() { return m_model; }
    QTableWidget* List() const { return m_list; }
    QLineEdit* Address() const { return m_address; }
    void OnGenerate();
    void OnReadAddress();
    void OnWriteAddress();

private:
    void ShowRows();

    CMacPageModel m_model;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_step = nullptr;
    QLineEdit* m_address = nullptr;
    QTableWidget* m_list = nullptr;
};

} // namespace kovalin
