#pragma once
// Step 1 of the gantry wizard (6888, both families): UVW phase-sequence and magnetic pole
// identification of the master or the slave.
#include "gantry/kovalin/GantryIdentify.h"
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"

#include <map>
#include <memory>

class CAnimCtrl;
class QComboBox;

namespace kovalin {

class CGantryIdentifySettingChildDlg : public TCard,
                                       public InterfaceGantryStepStatus,
                                       public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6888;

    CGantryIdentifySettingChildDlg(QWidget* parent, CGantryWizard& wizard);
    ~CGantryIdentifySettingChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    BOOL IsStepRunning() override { return m_id && m_id->IsRunning() ? TRUE : FALSE; }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CGantryIdentify& Identify() { return *m_id; }
    QWidget* Control(int id) const;
    CAnimCtrl* Animation() const { return m_anim; }

private:
    void Refresh();

    std::unique_ptr<CGantryIdentify> m_id;
    std::map<int, QWidget*> m_ctrls;
    QComboBox* m_method = nullptr;
    CAnimCtrl* m_anim = nullptr;
    bool m_destroyed = false;
};

} // namespace kovalin
