#pragma once
// Tessvane's motor set-up windows: the linear-motor wizard (6056) with its motor data (6052),
// feedback (6053, child panel 6159) and overload (6079) pages over the shared wizard windows, and
// the motor parameter dialogs CMtDlg (6802) and CMotorLineDlg (6803) over the slave's own rows,
// both modal under the main frame's motor command 32799.
#include "setup/MotorWizardDialog.h"
#include "setup/tessvane/MotorSetup.h"
#include "shell/controls/tessvane/MyListCtrl.h"

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QPushButton;

namespace setup {
class CMotorRowsTable;
}

namespace tessvane {

struct CMainFrameRegistry;

class CDDLMotorParamSettingDlg : public setup::CMotorDataPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6052;
    explicit CDDLMotorParamSettingDlg(MotionEnv env);
};

// The feedback page's embedded panel: resolution (pulse forms) or line count (analog forms).
class CFeedbackChildDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int IDD = 6159;
    static constexpr int IDC_RESOLUTION_CAPTION = 6502;
    static constexpr int IDC_RESOLUTION = 6503;
    static constexpr int IDC_LINES_CAPTION = 6504;
    static constexpr int IDC_LINES = 6505;
    static constexpr int IDC_NOTE = 6551;
    static constexpr int IDC_UNIT = 6552;

    explicit CFeedbackChildDlg(QWidget* parent);
    void ShowForSignalForm(int selection);
    QLineEdit* m_resolution = nullptr;
    QLineEdit* m_lines = nullptr;

private:
    std::vector<QWidget*> m_pulse;
    std::vector<QWidget*> m_analog;
};

class CDDLFeedBackSettingDlg : public setup::CBaseDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6053;
    static constexpr int IDC_SIGNAL_FORM = 6783;
    static constexpr int IDC_HALL = 6270;
    static constexpr int IDC_PTC = 6271;
    static constexpr int IDC_OPTICAL = 6570;
    static constexpr int IDC_MAGNETIC = 6571;
    static constexpr int IDC_PITCH = 6609;
    static constexpr int IDC_PITCH_RANGE = 6568;
    static constexpr int IDC_PLACEHOLDER = 6633;

    explicit CDDLFeedBackSettingDlg(MotionEnv env);
    CFeedbackPageModel& Model() const { return static_cast<CFeedbackPageModel&>(PageModel()); }
    CFeedbackChildDlg* Child() const { return m_child; }

protected:
    void BuildControls() override;
    void ShowModel() override;

private:
    QComboBox* m_form = nullptr;
    QCheckBox* m_hall = nullptr;
    QCheckBox* m_ptc = nullptr;
    QRadioButton* m_optical = nullptr;
    QRadioButton* m_magnetic = nullptr;
    QLineEdit* m_pitch = nullptr;
    QLabel* m_pitchRange = nullptr;
    CFeedbackChildDlg* m_child = nullptr;
};

class CDDLOverloadSettingChildDlg : public setup::COverloadPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6079;
    explicit CDDLOverloadSettingChildDlg(MotionEnv env);
};

// "电机安装": the three pages in their order.
class CPanelMainDialog : public setup::CMotorWizardDialog
{
    Q_OBJECT
public:
    explicit CPanelMainDialog(MotionEnv env, QWidget* parent = nullptr);

protected:
    void CreatePages() override;
};

// ---- the motor parameter dialogs ----

// The list 1280: the shared in-place editors over the slave's records.
class CMotorListCtrl : public CMyListCtrl
{
    Q_OBJECT
public:
    explicit CMotorListCtrl(QWidget* parent = nullptr) : CMyListCtrl(parent) {}
};

class CMotorParamDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1280;
    static constexpr int IDC_SELECT_ALL = 1279;
    static constexpr int IDC_SAVE = 6661;
    static constexpr int IDC_OPEN = 6662;
    static constexpr int IDC_UPLOAD = 6663;
    static constexpr int IDC_DOWNLOAD = 6559;
    static constexpr int IDC_MOUNTING = 6606;

    // The list and its table go before the rows they show.
    ~CMotorParamDialog() override;

    CMotorParamRows& Rows() { return m_rows; }
    CMotorListCtrl* ListCtrl() const { return m_ctrl; }
    QPushButton* Button(int id) const;

    void OnSelectAll();
    void OnSaveFile();
    void OnOpenFile();

protected:
    CMotorParamDialog(CMotorParamRows::Kind kind, int templateId, MotionEnv env, CProjectModule* module,
                      QWidget* parent);
    void OnInitDialog();

private:
    void AddButton(int id, const QString& text, int iconId);

    CMotorParamRows m_rows;
    setup::CMotorRowsTable* m_model = nullptr;
    CMotorListCtrl* m_ctrl = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

class CMtDlg : public CMotorParamDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6802;
    // `module`: the current slave's records (null: no rows).
    CMtDlg(MotionEnv env, CProjectModule* module, QWidget* parent = nullptr);
};

class CMotorLineDlg : public CMotorParamDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6803;
    CMotorLineDlg(MotionEnv env, CProjectModule* module, QWidget* parent = nullptr);
    // 6606: the wizard, then its values to the drive and the list, or to the list only.
    void OnRunSetupWizard();
};

// The main frame's motor command 32799: CMotorLineDlg for a linear motor, else CMtDlg; modal.
void RegisterMotorWindows(CMainFrameRegistry& windows);

} // namespace tessvane
