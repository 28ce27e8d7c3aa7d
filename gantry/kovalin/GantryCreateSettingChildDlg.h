#pragma once
// Step 5 of the gantry wizard (6892, both families): the alignment mode, the largest sync
// deviation and the inputs of gantry sync enable and deviation clear on both drives.
#include "gantry/kovalin/GantryCreateSetting.h"
#include "shell/controls/TCard.h"

#include <map>
#include <memory>

class QLineEdit;

namespace kovalin {

class CGantryCreateSettingChildDlg : public TCard, public InterfaceGantryStepStatus
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6892;

    CGantryCreateSettingChildDlg(QWidget* parent, CGantryWizard& wizard);
    ~CGantryCreateSettingChildDlg() override;

    BOOL OnInitDialog() override;
    BOOL IsStepRunning() override { return FALSE; }

    CGantryCreateSetting& Setting() { return *m_setting; }
    QWidget* Control(int id) const;
    void Refresh();

private:
    std::unique_ptr<CGantryCreateSetting> m_setting;
    std::map<int, QWidget*> m_ctrls;
    QLineEdit* m_deviation = nullptr;
    bool m_bRefreshing = false;
};

class CGantryCreateSettingChildV1Dlg : public CGantryCreateSettingChildDlg
{
    Q_OBJECT
public:
    using CGantryCreateSettingChildDlg::CGantryCreateSettingChildDlg;
};

} // namespace kovalin
