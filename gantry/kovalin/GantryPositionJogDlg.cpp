/*
 * Puts the gantry controller behind the shared position jog window and adds a group with offline
 * running, homing and, for older drives, the run mode radios. The base constructor receives one
 * factory for the environment and one for the controller, and the extra widgets are added after it
 * returns. Clicks call the controller and then Refresh, which copies the controller's state back
 * into the widgets, so the widgets hold no state of their own.
 */
#include "gantry/kovalin/GantryPositionJogDlg.h"

#include "gantry/kovalin/GantryZeroDlg.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalin {

CPositionJogDlg::Look CGantryPositionJogDlg::GantryLook(const GantryFamily& family)
{
    Look look;
    look.chineseOnly = !family.v1;
    look.filterRow = false;
    look.idd = family.v1 ? CGantryPositionJogV1Dlg::IDD : CGantryPositionJogDlg::IDD;
    look.title = family.v1 ? LoadResString(41030) : QStringLiteral("龙门运行");
    return look;
}

CGantryPositionJogDlg::CGantryPositionJogDlg(QWidget* parent, CGantryWizard& wizard,
                                             InterfaceSetpChange* stepChange)
    : CPositionJogDlg(
          parent, std::nullopt,
          [&wizard](QWidget* owner, platform::HWND receiver) {
              // A local copy, so this window's owner and message sink do not reach the wizard's
              // environment. Posting leaves the handling of worker reports to the window's message
              // queue instead of running it in the worker.
              MotionEnv env = wizard.Axes().MasterEnv();
              env.owner = owner;
              env.post = [receiver](UINT msg, WPARAM w, LPARAM l) {
                  platform::PostMessage(receiver, msg, w, l);
              };
              return env;
          },
          [&wizard, stepChange](MotionEnv env) -> std::unique_ptr<CPositionJog> {
              // GantryJog() casts the base's controller to this type without a check, so this
              // factory must go on returning a CGantryPositionJog.
              return std::make_unique<CGantryPositionJog>(wizard.Family(), wizard.Axes(), std::move(env),
                                                          stepChange);
          },
          GantryLook(wizard.Family())),
      m_wizard(wizard)
{
    const bool v1 = wizard.Family().v1;
    auto* group = new QGroupBox(Tr("回零与脱机运行", "Homing and offline running"), this);
    auto* g = new QGridLayout(group);
    m_offline = new QCheckBox(Tr("脱机运行", "Offline running"), this);
    SetDlgCtrlID(m_offline, CGantryPositionJog::IDC_OFFLINE);
    // clicked fires for the user's click and not for setChecked, so Refresh cannot write to the
    // drive. The result needs no handling: Refresh sets the box from m_bOffline, which a refused
    // write leaves unchanged.
    connect(m_offline, &QCheckBox::clicked, this, [this](bool on) {
        GantryJog().OnOffline(on);
        Refresh();
    });
    g->addWidget(m_offline, 0, 0, 1, 2);
    int row = 1;
    if (!v1) {
        m_masterSlave = new QRadioButton(QStringLiteral("主从模式"), this);
        SetDlgCtrlID(m_masterSlave, CGantryPositionJog::IDC_MASTER_SLAVE);
        m_dualPhoto = new QRadioButton(QStringLiteral("双光电模式(运行前，请设置双光电相关回零模式)"), this);
        SetDlgCtrlID(m_dualPhoto, CGantryPositionJog::IDC_DUAL_PHOTO);
        for (QRadioButton* r : {m_masterSlave, m_dualPhoto})
            connect(r, &QRadioButton::clicked, this, [this] {
                GantryJog().OnRunModeRadio(m_masterSlave->isChecked());
                Refresh();
            });
        g->addWidget(m_masterSlave, row++, 0, 1, 2);
        g->addWidget(m_dualPhoto, row++, 0, 1, 2);
    }
    m_homing = new QPushButton(this);
    SetDlgCtrlID(m_homing, CGantryPositionJog::IDC_HOMING);
    connect(m_homing, &QPushButton::clicked, this, [this] {
        GantryJog().OnHomingButton();
        Refresh();
    });
    m_details = new QPushButton(Tr("回零详细设置>>", "Homing details>>"), this);
    SetDlgCtrlID(m_details, CGantryPositionJog::IDC_HOMING_DETAILS);
    connect(m_details, &QPushButton::clicked, this, [this] {
        CGantryZeroDlg details(this, m_wizard.Axes());
        details.exec();
        // Read again once the details window has closed, so the label follows a mode changed
        // there.
        GantryJog().ShowHomingMode();
        Refresh();
    });
    m_mode = new QLabel(this);
    SetDlgCtrlID(m_mode, CGantryPositionJog::IDC_HOMING_MODE);
    // Here row is 3 on older drives, after the radios in rows 1 and 2, and 1 on V1. The mode label
    // goes one row below.
    g->addWidget(m_homing, row, 0);
    g->addWidget(m_details, row++, 1);
    g->addWidget(m_mode, row, 0, 1, 2);
    LeftColumn()->addWidget(group);
    Refresh();
}

// Searches by object name, the id in decimal such as "6706". The search is recursive, so it
// reaches widgets inside the group box; an unknown id gives null.
QWidget* CGantryPositionJogDlg::Control(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CGantryPositionJogDlg::RefreshExtra()
{
    if (!m_homing)
        return; // the base window is still being built
    CGantryPositionJog& jog = GantryJog();
    m_offline->setChecked(jog.m_bOffline);
    m_homing->setText(MotionText(jog.Env(), jog.m_nHomingButton));
    m_homing->setEnabled(jog.IsCtrlEnabled(CGantryPositionJog::IDC_HOMING));
    m_homing->setVisible(jog.HomingAvailable());
    m_details->setEnabled(jog.IsCtrlEnabled(CGantryPositionJog::IDC_HOMING_DETAILS));
    m_mode->setText(jog.m_strHomingMode);
    if (m_masterSlave) {
        m_masterSlave->setChecked(jog.m_bMasterSlaveRadio);
        m_dualPhoto->setChecked(!jog.m_bMasterSlaveRadio);
        // Enable latches the mode for the worker, so the radios are locked while the gantry is
        // enabled.
        m_masterSlave->setEnabled(!jog.m_bEnabled);
        m_dualPhoto->setEnabled(!jog.m_bEnabled);
    }
}

LRESULT CGantryPositionJogDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_JOG_HOMING_RESULT) {
        GantryJog().OnHomingResult(wParam);
        Refresh();
        return 0;
    }
    return CPositionJogDlg::OnMessage(msg, wParam, lParam);
}

CGantryPositionJogDlg* ShowGantryJogWindow(QWidget* owner, CGantryWizard& wizard,
                                           InterfaceSetpChange* stepChange,
                                           QPointer<CGantryPositionJogDlg>& window)
{
    // Closing deletes the window through WA_DeleteOnClose and the QPointer then turns null, so the
    // next call builds a new one.
    if (!window) {
        window = wizard.Family().v1 ? new CGantryPositionJogV1Dlg(owner, wizard, stepChange)
                                    : new CGantryPositionJogDlg(owner, wizard, stepChange);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
    }
    window->show();
    // An owner centre of (800, 500) and a 400 by 300 window, whose rect centre is (199, 149), give
    // the position (601, 351).
    if (owner)
        window->move(owner->mapToGlobal(owner->rect().center()) - window->rect().center());
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace kovalin
