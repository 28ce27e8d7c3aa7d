#pragma once
// The gantry's trial-run window "龙门运行" (6900; V1 6910): the position jog's window over the gantry
// controller, with offline running, homing and its details, and on older drives the run mode
// radios. Modeless, owned by the tuning step.
#include "gantry/kovalin/GantryPositionJog.h"
#include "motion/kovalin/PositionJogDlg.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kovalin {

class CGantryPositionJogDlg : public CPositionJogDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 6900;

    // `stepChange`: where a missing pole identification sends the user (may be null).
    CGantryPositionJogDlg(QWidget* parent, CGantryWizard& wizard, InterfaceSetpChange* stepChange);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CGantryPositionJog& GantryJog() { return static_cast<CGantryPositionJog&>(Jog()); }
    QWidget* Control(int id) const;

protected:
    void RefreshExtra() override;

private:
    static Look GantryLook(const GantryFamily& family);

    CGantryWizard& m_wizard;
    QCheckBox* m_offline = nullptr;
    QPushButton* m_homing = nullptr;
    QPushButton* m_details = nullptr;
    QLabel* m_mode = nullptr;
    QRadioButton* m_masterSlave = nullptr;
    QRadioButton* m_dualPhoto = nullptr;
};

class CGantryPositionJogV1Dlg : public CGantryPositionJogDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 6910;
    using CGantryPositionJogDlg::CGantryPositionJogDlg;
};

// Opens the family's window once, modeless and centred over `owner`, or brings the open one up;
// `window` keeps it for the next call.
CGantryPositionJogDlg* ShowGantryJogWindow(QWidget* owner, CGantryWizard& wizard,
                                           InterfaceSetpChange* stepChange,
                                           QPointer<CGantryPositionJogDlg>& window);

} // namespace kovalin
