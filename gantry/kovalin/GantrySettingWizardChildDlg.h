#pragma once
// The gantry wizard page of the function view (6908 on drives with P2268, else 6233): the step
// diagram, one tab per step, the roles and the sync switch of master and slave, their live status
// and the reset, emergency-stop and call buttons. One class serves both families; the V1 class
// only chooses its family.
#include "gantry/kovalin/GantryWizard.h"
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"

#include <QTabWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class CFlowDiagramCtrl;
class CxStatic;

namespace shell {
class CSettingPages;
}

namespace params {
class CDeviceErrorTable;
}

namespace kovalin {

class CSysParam;

// The step tabs: a tab is activated only when the owner allows it (clicks, wheel and keys alike).
class CGantryStepTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit CGantryStepTabs(QWidget* parent = nullptr);
    // Asked before another tab becomes current; false keeps the current one.
    std::function<bool(int)> changing;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A step page that is not built yet: it never runs the servo (tests may say otherwise).
class CGantryStepPlaceholder : public TCard, public InterfaceGantryStepStatus
{
    Q_OBJECT
public:
    CGantryStepPlaceholder(QWidget* parent, const QString& label);
    BOOL IsStepRunning() override { return m_bRunning ? TRUE : FALSE; }
    bool m_bRunning = false;
    InterfaceSetpChange* StepChange() const { return m_pStepChange; }
};

// Makes the page of one step as a child of the tab window; the page implements
// InterfaceGantryStepStatus. The steps not built yet get a placeholder.
using GantryStepFactory = std::function<TCard*(QWidget* tabs, CGantryWizard& wizard)>;
// The template of step i in the family's tab order.
UINT GantryStepTemplate(const GantryFamily& family, int step);
GantryStepFactory GantryStepPageFactory(const GantryFamily& family, int step);

class CGantrySettingWizardChildDlg : public TCard,
                                     public InterfaceSetpChange,
                                     public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6233;
    static constexpr int IDC_DIAGRAM = 6516;
    static constexpr int IDC_TABS = 6737;
    static constexpr int IDC_MASTER_STATE = 6905;
    static constexpr int IDC_SLAVE_STATE = 6904;
    static constexpr int IDC_SLAVE_FAULT = 6903;
    static constexpr int IDC_LINK_ICON = 6874;
    static constexpr int IDC_SYNC_ICON = 6873;
    static constexpr int IDC_CLEAR_ICON = 6875;
    static constexpr UINT kIconOn = 217;
    static constexpr UINT kIconOff = 218;

    // Without an environment: the program's drive link and settings; without a program: the
    // program's fault dictionary, DI definitions, model and parameters.
    explicit CGantrySettingWizardChildDlg(QWidget* parent = nullptr,
                                          const GantryFamily& family = GantryFamilyOld(),
                                          std::optional<MotionEnv> env = std::nullopt,
                                          std::optional<GantryProgram> program = std::nullopt);
    ~CGantrySettingWizardChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL ChangeStep(int step) override;

    // Activates step i as a tab click or a box click does (refused while the current step runs).
    bool ActivateStep(int step);
    // A left press at a point of the page (the diagram sits at the origin).
    void OnPagePress(QPoint position);
    void OnStatusRefresh();
    void ShowAxisState(int state, CxStatic* box);

    CGantryWizard* Wizard() const { return m_wizard.get(); }
    CGantryStepTabs* Tabs() const { return m_tabs; }
    CFlowDiagramCtrl* Diagram() const { return m_diagram; }
    TCard* StepPage(int step) const { return m_pages[static_cast<size_t>(step)]; }
    QWidget* Control(int id) const;
    // The icon a status icon shows now (217 or 218).
    UINT IconShown(int id) const;

private:
    void CreateStepPages();
    void BuildStepDiagram();
    void BuildControls();
    void RefreshRoleCombos();
    void SetIcon(int id, bool on);

    const GantryFamily& m_family;
    std::optional<MotionEnv> m_env;
    std::optional<GantryProgram> m_program;
    std::unique_ptr<CGantryWizard> m_wizard;
    CFlowDiagramCtrl* m_diagram = nullptr;
    CGantryStepTabs* m_tabs = nullptr;
    std::array<TCard*, kGantrySteps> m_pages{};
    std::map<int, QWidget*> m_ctrls;
    std::map<int, UINT> m_icons;
    QComboBox* m_roleCurrent = nullptr;
    QComboBox* m_roleCounter = nullptr;
    QComboBox* m_modeCurrent = nullptr;
    QCheckBox* m_switch = nullptr;
    CxStatic* m_masterState = nullptr;
    CxStatic* m_slaveState = nullptr;
    CxStatic* m_slaveFault = nullptr;
    bool m_bRefreshing = false;
};

class CGantrySettingWizardChildV1Dlg : public CGantrySettingWizardChildDlg
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6908;
    explicit CGantrySettingWizardChildV1Dlg(QWidget* parent = nullptr,
                                            std::optional<MotionEnv> env = std::nullopt,
                                            std::optional<GantryProgram> program = std::nullopt);
};

// The program's part of the wizard: the settings' fault dictionary, DI definitions, model kind,
// motor parameters and map; the motor dialog through the main frame of `owner`.
GantryProgram GantryProgramOf(const CSysParam& settings, const QWidget* owner);

// Registers 6908 and 6233 with the function view's pages.
void RegisterGantryPages(shell::CSettingPages& pages);

} // namespace kovalin
