#pragma once
// Step 2 of the gantry wizard: the run direction of both axes (6891; V1 6912 adds the encoder
// feedback direction and the Read buttons) and the test drive of one axis with press-and-hold jogs.
#include "gantry/kovalin/GantryRunDirection.h"
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"

#include <map>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kovalin {

class CGantryRunDirectionSettingChildDlg : public TCard,
                                           public InterfaceGantryStepStatus,
                                           public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6891;

    CGantryRunDirectionSettingChildDlg(QWidget* parent, CGantryWizard& wizard);
    ~CGantryRunDirectionSettingChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    BOOL IsStepRunning() override { return m_dir && m_dir->IsEnabled() ? TRUE : FALSE; }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CGantryRunDirection& Direction() { return *m_dir; }
    QWidget* Control(int id) const;

private:
    void Refresh();

    CGantryWizard& m_wizard;
    std::unique_ptr<CGantryRunDirection> m_dir;
    std::map<int, QWidget*> m_ctrls;
    QLineEdit* m_speed = nullptr;
    QPushButton* m_enable = nullptr;
    bool m_bRefreshing = false;
};

class CGantryRunDirectionSettingChildV1Dlg : public CGantryRunDirectionSettingChildDlg
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6912;
    using CGantryRunDirectionSettingChildDlg::CGantryRunDirectionSettingChildDlg;
};

} // namespace kovalin
