#pragma once
// Step 4 of the older gantry wizard (6889): the homing parameters of the master or the slave, that
// drive enabled from the PC and its homing run.
#include "gantry/kovalin/GantryHoming.h"
#include "gantry/kovalin/GantryWizard.h"
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"

#include <map>
#include <memory>

class CAnimCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kovalin {

class CGantryZeroSettingChildDlg : public TCard,
                                   public InterfaceGantryStepStatus,
                                   public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6889;

    CGantryZeroSettingChildDlg(QWidget* parent, CGantryWizard& wizard,
                               const GantryHomingKind& kind = GantryHomingKindOld());
    ~CGantryZeroSettingChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    BOOL IsStepRunning() override { return m_homing && m_homing->IsEnabled() ? TRUE : FALSE; }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Edits 6771, 6772, 6773, 6727, 6774 and the mode combo together.
    void EnableHomingInputs(BOOL enable);
    void EnableParamControls(BOOL enable) { EnableHomingInputs(enable); }
    void OnHelp();

    CGantryHoming& Homing() { return *m_homing; }
    QWidget* Control(int id) const;
    CAnimCtrl* Animation() const { return m_anim; }

private:
    // The edits into the controller; false (after the message) when one is not a number.
    bool TakeEdits();
    void ShowValues();
    void Refresh();

    std::unique_ptr<CGantryHoming> m_homing;
    std::map<int, QWidget*> m_ctrls;
    CAnimCtrl* m_anim = nullptr;
    QPushButton* m_enable = nullptr;
    QPushButton* m_start = nullptr;
    bool m_bRefreshing = false;
    bool m_bV1 = false;
};

// Step 4 of the V1 gantry wizard (6909): the master homed, its parameters written to both axes.
class CGantryZeroSettingChildV1Dlg : public CGantryZeroSettingChildDlg
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6909;
    CGantryZeroSettingChildV1Dlg(QWidget* parent, CGantryWizard& wizard)
        : CGantryZeroSettingChildDlg(parent, wizard, GantryHomingKindV1())
    {
    }
};

} // namespace kovalin
