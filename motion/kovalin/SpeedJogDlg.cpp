#include "motion/kovalin/SpeedJogDlg.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kovalin {

QString CSpeedJogDlg::Tr(const char* zh, const char* en) const
{
    return m_chinese ? QString::fromUtf8(zh) : kovalin::Tr(zh, en);
}

CSpeedJogDlg::CSpeedJogDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CSpeedJogDlg(
          parent, std::move(env), &MotionEnv::ForProgram,
          [](MotionEnv e) { return std::make_unique<CSpeedJog>(std::move(e)); }, false)
{
}

CSpeedJogDlg::CSpeedJogDlg(QWidget* parent, std::optional<MotionEnv> env, const EnvFactory& programEnv,
                           const JogFactory& makeJog, bool chineseOnly)
    : QDialog(parent), platform::MessageReceiver(this), m_chinese(chineseOnly)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("速度JOG", "Speed JOG"));
    MotionEnv e = env ? *env : programEnv(this, GetSafeHwnd());
    if (!e.owner)
        e.owner = this;
    m_jog = makeJog(std::move(e));

    auto* grid = new QGridLayout(this);
    m_enable = new QPushButton(this);
    SetDlgCtrlID(m_enable, IDC_ENABLE);
    SetEnableButtonLook(m_enable, false, m_jog->Env().texts);
    grid->addWidget(m_enable, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Tr("JOG速度", "Speed"), this), 1, 0);
    m_speed = new QLineEdit(this);
    SetDlgCtrlID(m_speed, IDC_SPEED);
    grid->addWidget(m_speed, 1, 1);
    m_speedRange = new QLabel(QStringLiteral("rpm [1, 3000]"), this);
    SetDlgCtrlID(m_speedRange, IDC_SPEED_RANGE);
    grid->addWidget(m_speedRange, 1, 2);
    grid->addWidget(new QLabel(Tr("加减速时间", "Acc-Dec Time"), this), 2, 0);
    m_acc = new QLineEdit(this);
    SetDlgCtrlID(m_acc, IDC_ACC);
    grid->addWidget(m_acc, 2, 1);
    m_accRange = new QLabel(QStringLiteral("ms  [0-65535]"), this);
    SetDlgCtrlID(m_accRange, IDC_ACC_RANGE);
    grid->addWidget(m_accRange, 2, 2);
    m_forward = new CJOGButton(this);
    m_forward->setText(QStringLiteral("长按正向"));
    m_forward->setProperty("iconId", 6114);
    m_forward->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    SetDlgCtrlID(m_forward, CSpeedJog::kForwardButton);
    m_reverse = new CJOGButton(this);
    m_reverse->setText(Tr("长按反向", "Long Press"));
    m_reverse->setProperty("iconId", 6113);
    m_reverse->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowLeft));
    SetDlgCtrlID(m_reverse, CSpeedJog::kReverseButton);
    grid->addWidget(m_reverse, 3, 0);
    grid->addWidget(m_forward, 3, 2);

    connect(m_enable, &QPushButton::clicked, this, [this] { OnEnable(); });
    m_speed->installEventFilter(this);
    OnInitDialog();
}

CSpeedJogDlg::~CSpeedJogDlg()
{
    if (!m_destroyed) {
        m_destroyed = true;
        m_jog->Destroy();
    }
    DetachReceiver();
}

void CSpeedJogDlg::OnInitDialog()
{
    m_forward->setEnabled(false);
    m_reverse->setEnabled(false);
    m_speed->setEnabled(true);
    m_acc->setEnabled(true);
    m_jog->Open();
    m_speedRange->setText(m_jog->SpeedRangeText());
    m_accRange->setText(m_jog->AccRangeText());
    UpdateData(false);
}

bool CSpeedJogDlg::UpdateData(bool fromControls)
{
    return ExchangeJogSpeedAndAcc(this, m_speed, m_acc, m_jog->m_nJogSpeed, m_jog->m_nAccDec, fromControls);
}

void CSpeedJogDlg::OnSpeedKillFocus()
{
    if (!UpdateData(true))
        return;
    m_jog->UpdateAccLimit();
    m_accRange->setText(m_jog->AccRangeText());
    UpdateData(false);
}

bool CSpeedJogDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_speed && event->type() == QEvent::FocusOut && m_speed->isEnabled())
        OnSpeedKillFocus();
    return QDialog::eventFilter(watched, event);
}

void CSpeedJogDlg::ShowEnabled(bool enabled)
{
    SetEnableButtonLook(m_enable, enabled, m_jog->Env().texts);
    m_forward->setEnabled(enabled);
    m_reverse->setEnabled(enabled);
    m_speed->setEnabled(!enabled);
    m_acc->setEnabled(!enabled);
}

void CSpeedJogDlg::OnEnable()
{
    if (!m_jog->IsEnabled() && !UpdateData(true))
        return;
    ShowEnabled(m_jog->OnEnableButton() != FALSE);
}

LRESULT CSpeedJogDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_JOG_ALARM) {
        m_jog->OnAlarm(static_cast<int>(wParam));
        ShowEnabled(false);
    } else if (msg == platform::WM_COMMAND) {
        m_jog->OnJogButton(platform::LOWORD(wParam), platform::HIWORD(wParam));
    }
    return 0;
}

void CSpeedJogDlg::closeEvent(QCloseEvent* event)
{
    if (!m_destroyed) {
        m_destroyed = true;
        m_jog->Destroy();
        ShowEnabled(false);
    }
    QDialog::closeEvent(event);
}

} // namespace kovalin
