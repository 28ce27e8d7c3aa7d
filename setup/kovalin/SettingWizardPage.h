#pragma once
// The setting wizards' frame: the flow picture at the page's origin, the three buttons that write,
// read or reset the page on the active tab, and the tab window of the step pages. A press on a
// box brings its tab to the front or asks the program around the page for the step's window.
#include "setup/kovalin/IntetrfaceDiagramSetting.h"
#include "setup/kovalin/WizardPictures.h"
#include "shell/controls/TCard.h"

#include <memory>
#include <vector>

class CFlowDiagramCtrl;
class QPushButton;
class QTabWidget;

namespace kovalin {

class CCodeResolver;
class CInterfaceModbusRtu;

// What a wizard asks of the program around it.
class IWizardShell
{
public:
    virtual ~IWizardShell() = default;
    // The motor parameter dialog: message 1297 to the main frame.
    virtual void ShowMotorParameters() = 0;
    // A main-frame command (pole identification, jog, homing); nothing while it is disabled.
    virtual void RunCommand(int id) = 0;
    virtual void ShowTuneDialog(int page) = 0;
    virtual void ShowIOConfigPage() = 0;
};

// The program around `page`: its main frame and the function view it lies in (nothing without).
std::unique_ptr<IWizardShell> MakeProgramWizardShell(QWidget* page);

class CSettingWizardPage : public TCard
{
    Q_OBJECT
public:
    static constexpr int IDC_PICTURE = 6516;
    static constexpr int IDC_WRITE = 6559;
    static constexpr int IDC_READ = 6663;
    static constexpr int IDC_RESET = 6706;
    static constexpr int IDC_TAB_PLACEHOLDER = 6737;
    static constexpr int IDC_TABS = 17404;

    CSettingWizardPage(const WizardDesc& desc, CInterfaceModbusRtu* link, const CCodeResolver* codes,
                       QWidget* parent = nullptr);
    ~CSettingWizardPage() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    // A press at `pos` (page coordinates): the action of the box it hits, if any.
    void OnPress(QPoint pos);
    void OnWrite();
    void OnRead();
    void OnReset();

    const WizardDesc& Desc() const { return m_desc; }
    CFlowDiagramCtrl* Picture() const { return m_picture; }
    QTabWidget* Tabs() const { return m_tabs; }
    TCard* TabPage(int index) const;
    // Tests put a recorder here.
    void SetShell(std::unique_ptr<IWizardShell> shell) { m_shell = std::move(shell); }

private:
    IntetrfaceDiagramSetting* ActiveSetting() const;

    const WizardDesc& m_desc;
    CInterfaceModbusRtu* const m_link;
    const CCodeResolver* const m_codes;
    std::unique_ptr<IWizardShell> m_shell;
    CFlowDiagramCtrl* m_picture = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<TCard*> m_pages;
};

// The four wizards, each its description over the frame.
template <const WizardDesc& (*TheWizard)()> class CWizardOf : public CSettingWizardPage
{
public:
    CWizardOf(CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent = nullptr)
        : CSettingWizardPage(TheWizard(), link, codes, parent)
    {
    }
};
class CCommonSettingWizardChildDlg : public CWizardOf<&CommonWizard>
{
public:
    static constexpr UINT IDD = 6872;
    using CWizardOf::CWizardOf;
};
class CPulseSettingWizardChildDlg : public CWizardOf<&PulseWizard>
{
public:
    static constexpr UINT IDD = 6863;
    using CWizardOf::CWizardOf;
};
class CSpeedSettingWizardChildDlg : public CWizardOf<&SpeedWizard>
{
public:
    static constexpr UINT IDD = 6877;
    using CWizardOf::CWizardOf;
};
class CTorqueSettingWizardChildDlg : public CWizardOf<&TorqueWizard>
{
public:
    static constexpr UINT IDD = 6886;
    using CWizardOf::CWizardOf;
};

} // namespace kovalin
