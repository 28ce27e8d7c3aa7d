#pragma once
// Step 3 of the gantry wizard (6894, both families): the master's inertia identification while
// jogging, and the ratio downloaded to both axes.
#include "gantry/kovalin/GantryInertia.h"
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"

#include <map>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kovalin {

class CGantryIntertiaSettingChildDlg : public TCard,
                                       public InterfaceGantryStepStatus,
                                       public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6894;

    CGantryIntertiaSettingChildDlg(QWidget* parent, CGantryWizard& wizard);
    ~CGantryIntertiaSettingChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    BOOL IsStepRunning() override { return m_id && m_id->IsEnabled() ? TRUE : FALSE; }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CGantryInertia& Inertia() { return *m_id; }
    QWidget* Control(int id) const;
    void OnEnable();
    void OnDownload();

private:
    bool UpdateData(bool fromControls);
    void Refresh();

    CGantryWizard& m_wizard;
    std::unique_ptr<CGantryInertia> m_id;
    std::map<int, QWidget*> m_ctrls;
    QLineEdit* m_speed = nullptr;
    QLineEdit* m_acc = nullptr;
    QLineEdit* m_ratio = nullptr;
    QComboBox* m_mode = nullptr;
    QPushButton* m_enable = nullptr;
    bool m_destroyed = false;
};

class CGantryIntertiaSettingChildV1Dlg : public CGantryIntertiaSettingChildDlg
{
    Q_OBJECT
public:
    using CGantryIntertiaSettingChildDlg::CGantryIntertiaSettingChildDlg;
};

} // namespace kovalin
