#pragma once
// Step 0 of the gantry wizard (6887, both families): the motor parameters of master and slave side
// by side, upload from both, copy to the slave, and the master's motor dialog.
#include "gantry/kovalin/GantryMotorSetting.h"
#include "shell/controls/TCard.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QTableView;

namespace kovalin {

class CGantryMotorSettingChildDlg : public TCard, public InterfaceGantryStepStatus
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6887;

    CGantryMotorSettingChildDlg(QWidget* parent, CGantryWizard& wizard);
    ~CGantryMotorSettingChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    BOOL IsStepRunning() override { return FALSE; }

    CGantryMotorSetting& Setting() { return *m_setting; }
    QTableView* List() const { return m_list; }
    QPushButton* CopyButton() const { return m_copy; }

private:
    std::unique_ptr<CGantryMotorSetting> m_setting;
    QTableView* m_list = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QPushButton* m_copy = nullptr;
};

} // namespace kovalin
