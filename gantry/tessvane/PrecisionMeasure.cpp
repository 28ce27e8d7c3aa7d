/*
 * Adapts the linear measurement page to another drive through an edition record and adds a speed
 * jog group with its own controller, CMeasureJog. The base window still runs the measurement,
 * while this class takes the jog commands and worker stops out of the message stream first.
 * Jogging is ended before the base shuts down, both on close and on destruction. The management
 * dialog at the end puts this page and the compensation page into two tabs.
 */
#include "gantry/tessvane/PrecisionMeasure.h"

#include "gantry/tessvane/PrecisionCompensate.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/tessvane/MotionDialogs.h"
#include "motion/tessvane/MotionKit.h"
#include "platform/UserPrompt.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessvane {

using kovalin::CPrecisionMeasure;

// Must run before the speed edit is created, since the edit takes its first text, 60, from
// m_nJogSpeed.
void CMeasureJog::Open()
{
    m_nSpeedLimit = kSpeedMax;
    m_nJogSpeed = 60;
}

// Both bounds are allowed; 0 and kSpeedMax + 1 are refused with a message.
BOOL CMeasureJog::ValidateJogParams()
{
    if (m_nJogSpeed < 1 || m_nJogSpeed > kSpeedMax) {
        platform::MessageBox(m_env.owner, QStringLiteral("JOG速度超限[1, %1]").arg(kSpeedMax));
        return FALSE;
    }
    return TRUE;
}

// The cast expects a speed that ValidateJogParams accepts: a negative one would become a huge
// unsigned number.
BOOL CMeasureJog::WriteJogSettings()
{
    return m_env.link->WriteReg16(0x1406, static_cast<UINT>(m_nJogSpeed), 10);
}

// With stepJogs off the base creates no jog buttons, which leaves the ids IDC_JOG_FWD and
// IDC_JOG_REV free for the ones the constructor below makes.
kovalin::MeasureWindowEdition MeasurePageEdition()
{
    kovalin::MeasureWindowEdition e;
    e.controller.scaleFromP0030 = true;
    // every move would be zero pulses long
    e.controller.noScaleText = QStringLiteral("读取编码器分辨率失败");
    e.controller.homingModes = false;
    e.controller.homingStartWord = 10;
    e.controller.runAlarmChecks = true;
    e.controller.stopMoveOnAlarm = true;
    e.controller.commFailedText = QStringLiteral("设备通信异常");
    e.controller.picture = 6174;
    kovalin::MeasurePlan plan = kovalin::DefaultMeasurePlan(kovalin::MeasureAxis::Linear);
    plan.dwell = 500;
    e.controller.plan = plan;
    e.homingModeCombo = false;
    e.stepJogs = false;
    e.runModeCombo = false;
    e.settingsFile = false;
    // The environment arrives with `post` already cleared by RunHomingSetup. CZeroDlg is this
    // namespace's dialog, not the base page's.
    e.homingSetup = [](QWidget* parent, const kovalin::MotionEnv& env) {
        CZeroDlg dlg(parent, env);
        dlg.SetSettingsOnly(true);
        dlg.exec();
    };
    return e;
}

CPrecisionMeasureDlg::CPrecisionMeasureDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CPrecisionMeasurePage(kovalin::MeasureAxis::Linear, IDD, parent,
                                     env ? std::move(env) : std::optional(PrecisionPageEnv()), QString(),
                                     MeasurePageEdition())
{
    // The base constructor has already filled in a missing owner and sink, so the jog's message
    // boxes have a parent window.
    m_jog = std::make_unique<CMeasureJog>(Env());
    m_jog->Open();

    auto* box = new QGroupBox(QStringLiteral("速度JOG"), this);
    auto* g = new QGridLayout(box);
    m_jogEnable = new QPushButton(this);
    SetDlgCtrlID(m_jogEnable, IDC_JOG_ENABLE);
    g->addWidget(m_jogEnable, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("速度："), this), 1, 0);
    m_jogSpeed = new QLineEdit(QString::number(m_jog->m_nJogSpeed), this);
    SetDlgCtrlID(m_jogSpeed, IDC_JOG_SPEED);
    g->addWidget(m_jogSpeed, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("mm/s [1, %1]").arg(CMeasureJog::kSpeedMax), this), 1, 2);
    m_jogReverse = new CJOGButton(this);
    m_jogReverse->setText(QStringLiteral("长按反向"));
    m_jogReverse->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowLeft));
    m_jogReverse->setProperty("iconId", 6113);
    SetDlgCtrlID(m_jogReverse, CPrecisionMeasure::IDC_JOG_REV);
    m_jogForward = new CJOGButton(this);
    m_jogForward->setText(QStringLiteral("长按正向"));
    m_jogForward->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    m_jogForward->setProperty("iconId", 6114);
    SetDlgCtrlID(m_jogForward, CPrecisionMeasure::IDC_JOG_FWD);
    g->addWidget(m_jogReverse, 2, 0);
    g->addWidget(m_jogForward, 2, 1);
    // Inserted before the column's closing stretch; adding it at the end would push the group to
    // the bottom.
    LeftColumn()->insertWidget(LeftColumn()->count() - 1, box);
    connect(m_jogEnable, &QPushButton::clicked, this, [this] { OnJogEnable(); });
    RefreshJog();
}

// The jog must be stopped here, while m_jog still exists; the base destructor then ends the
// measurement.
CPrecisionMeasureDlg::~CPrecisionMeasureDlg()
{
    StopJog();
}

void CPrecisionMeasureDlg::StopJog()
{
    if (m_jog && m_jog->IsEnabled())
        m_jog->DisableServo();
}

void CPrecisionMeasureDlg::closeEvent(QCloseEvent* event)
{
    StopJog();
    kovalin::CPrecisionMeasurePage::closeEvent(event);
}

// The speed is read only when switching on, so bad text cannot block switching off. "12.5" is
// refused here as not whole; the range is left to ValidateJogParams.
void CPrecisionMeasureDlg::OnJogEnable()
{
    if (!m_jog->IsEnabled()) {
        bool ok = false;
        const int speed = m_jogSpeed->text().trimmed().toInt(&ok);
        if (!ok) {
            platform::MessageBox(this, QStringLiteral("请输入一个整数。"));
            return;
        }
        m_jog->m_nJogSpeed = speed;
    }
    m_jog->OnEnableButton();
    RefreshJog();
}

// The hold buttons work only while jogging is enabled, and the speed can be edited only while it
// is not.
void CPrecisionMeasureDlg::RefreshJog()
{
    const bool on = m_jog->IsEnabled();
    kovalin::SetEnableButtonLook(m_jogEnable, on, &MotionTexts());
    m_jogForward->setEnabled(on);
    m_jogReverse->setEnabled(on);
    m_jogSpeed->setEnabled(!on);
}

LRESULT CPrecisionMeasureDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Taken here for good, so the base controller's OnJogCommand does not see these presses.
    if (msg == platform::WM_COMMAND) {
        m_jog->OnJogButton(platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 0;
    }
    if (msg == kovalin::WM_PM_WORKER_STOPPED) {
        // a fault, an emergency stop or a lost link stops everything that moves, said once
        const bool jogging = m_jog->IsEnabled();
        // If the page is enabled, the jog stops silently and the base handles the report; if only
        // the jog runs, it handles the alarm itself. With neither active, just the buttons are
        // refreshed.
        if (Page().m_bEnabled) {
            StopJog();
            kovalin::CPrecisionMeasurePage::OnMessage(msg, wParam, lParam);
        } else if (jogging) {
            m_jog->OnAlarm(static_cast<int>(wParam));
        }
        RefreshJog();
        return 0;
    }
    return kovalin::CPrecisionMeasurePage::OnMessage(msg, wParam, lParam);
}

// Both lambdas hold `env` by reference, so they may be called only while this constructor runs.
CPrecisionManageDlg::CPrecisionManageDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CPrecisionManageHost(
          IDD, parent,
          [&](QWidget* tabs) {
              // Works on a copy: with `post` cleared, the measuring page sends its reports to its
              // own window instead of the caller's sink.
              std::optional<kovalin::MotionEnv> e = env;
              if (e)
                  e->post = nullptr;
              return new CPrecisionMeasureDlg(tabs, e);
          },
          [&](QWidget* tabs) {
              std::optional<kovalin::MotionEnv> e = env;
              if (e)
                  e->post = nullptr;
              return new CPrecisionCompensateDialog(tabs, e);
          })
{
    setWindowTitle(QStringLiteral("精度补偿"));
    Tabs()->setTabText(0, QStringLiteral("精度测量"));
    Tabs()->setTabText(1, QStringLiteral("精度补偿"));
}

} // namespace tessvane
