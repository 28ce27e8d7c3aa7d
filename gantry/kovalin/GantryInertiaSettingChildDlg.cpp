#include "gantry/kovalin/GantryInertiaSettingChildDlg.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalin {

CGantryIntertiaSettingChildDlg::CGantryIntertiaSettingChildDlg(QWidget* parent, CGantryWizard& wizard)
    : TCard(parent), platform::MessageReceiver(this), m_wizard(wizard)
{
    const platform::HWND self = GetSafeHwnd();
    MotionEnv env = wizard.Axes().MasterEnv();
    env.post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    m_id = std::make_unique<CGantryInertia>(wizard, std::move(env), [this] {
        if (m_pStepChange)
            m_pStepChange->ChangeStep(kGantryIdentifyStep);
    });
}

CGantryIntertiaSettingChildDlg::~CGantryIntertiaSettingChildDlg()
{
    DestroyWindow();
    DetachReceiver();
}

QWidget* CGantryIntertiaSettingChildDlg::Control(int id) const
{
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

BOOL CGantryIntertiaSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    const bool v1 = m_wizard.Family().v1;
    const auto tr = [v1](const char* zh, const char* en) { return v1 ? Tr(zh, en) : QString::fromUtf8(zh); };
    const auto keep = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    using I = CGantryInertia;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("惯量推定模式：", "Estimation mode:"), this), 0, 0);
    m_mode = new QComboBox(this);
    keep(m_mode, I::IDC_MODE);
    if (v1 && GetUILanguage() != LANG_CHINESE_SIMPLIFIED)
        m_mode->addItems({QStringLiteral("0-speed mode, forward and reverse operation"),
                          QStringLiteral(" 1- Speed mode, jog operation"),
                          QStringLiteral(" 2-Position mode, forward and reverse operation"),
                          QStringLiteral(" 3-position mode, one-way operation")});
    else
        m_mode->addItems({QStringLiteral("0-速度模式，正反运行"), QStringLiteral("1-速度模式，点动运行"),
                          QStringLiteral("2-位置模式，正反运行"), QStringLiteral("3-位置模式，单向运行")});
    m_mode->setCurrentIndex(2);
    grid->addWidget(m_mode, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("惯量推定时最大速度[100, 1000]"), this), 1, 0);
    m_speed = new QLineEdit(this);
    grid->addWidget(keep(m_speed, I::IDC_MAX_SPEED), 1, 1);
    auto* unit = new QLabel(QStringLiteral("mm/s"), this);
    grid->addWidget(keep(unit, 6755), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("惯量推定时加速时间[20, 800]"), this), 2, 0);
    m_acc = new QLineEdit(this);
    grid->addWidget(keep(m_acc, I::IDC_ACC_TIME), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("ms"), this), 2, 2);
    m_enable = new QPushButton(this);
    keep(m_enable, I::IDC_ENABLE);
    connect(m_enable, &QPushButton::clicked, this, [this] { OnEnable(); });
    grid->addWidget(m_enable, 3, 0);
    auto* forward = new CJOGButton(this);
    forward->setText(tr("长按正向", "Hold: forward"));
    keep(forward, CInertiaIdentify::kForwardButton);
    auto* reverse = new CJOGButton(this);
    reverse->setText(tr("长按反向", "Hold: reverse"));
    keep(reverse, CInertiaIdentify::kReverseButton);
    grid->addWidget(forward, 3, 1);
    grid->addWidget(reverse, 3, 2);
    grid->addWidget(new QLabel(tr("推定惯量比", "Estimated inertia ratio"), this), 4, 0);
    m_ratio = new QLineEdit(this);
    grid->addWidget(keep(m_ratio, I::IDC_RATIO), 4, 1);
    auto* download = new QPushButton(tr("下载至主从轴", "Download to master and slave"), this);
    keep(download, I::IDC_DOWNLOAD);
    connect(download, &QPushButton::clicked, this, [this] { OnDownload(); });
    grid->addWidget(download, 4, 2);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    UpdateData(false);
    Refresh();
    return TRUE;
}

bool CGantryIntertiaSettingChildDlg::UpdateData(bool fromControls)
{
    if (!fromControls) {
        m_speed->setText(QString::number(m_id->m_nMaxSpeed));
        m_acc->setText(QString::number(m_id->m_nAccTime));
        m_ratio->setText(QLocale::c().toString(m_id->InertiaRatio(), 'f', 2));
        return true;
    }
    bool okSpeed = false, okAcc = false, okRatio = false;
    const long long speed = m_speed->text().trimmed().toLongLong(&okSpeed);
    const long long acc = m_acc->text().trimmed().toLongLong(&okAcc);
    const double ratio = QLocale::c().toDouble(m_ratio->text().trimmed(), &okRatio);
    if (!okSpeed || !okAcc || !okRatio) {
        platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
        return false;
    }
    m_id->m_nMaxSpeed = speed;
    m_id->m_nAccTime = acc;
    m_id->m_nMode = m_mode->currentIndex();
    if (!m_id->IsEnabled())
        m_id->SetInertiaRatio(ratio);
    return true;
}

void CGantryIntertiaSettingChildDlg::Refresh()
{
    const bool enabled = m_id->IsEnabled();
    SetEnableButtonLook(m_enable, enabled, m_id->Env().texts);
    for (int id : {CInertiaIdentify::kForwardButton, CInertiaIdentify::kReverseButton})
        Control(id)->setEnabled(enabled);
    for (QWidget* w : {static_cast<QWidget*>(m_speed), static_cast<QWidget*>(m_acc),
                       static_cast<QWidget*>(m_mode), static_cast<QWidget*>(m_ratio)})
        w->setEnabled(!enabled);
}

void CGantryIntertiaSettingChildDlg::OnEnable()
{
    if (!m_id->IsEnabled() && !UpdateData(true))
        return;
    m_id->OnEnableButton();
    Refresh();
}

void CGantryIntertiaSettingChildDlg::OnDownload()
{
    if (!m_id->IsEnabled() && !UpdateData(true))
        return;
    m_id->Download();
}

LRESULT CGantryIntertiaSettingChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (m_destroyed)
        return 0;
    if (msg == CInertiaIdentify::WM_INERTIA_VALUE) {
        m_ratio->setText(QLocale::c().toString(m_id->InertiaRatio(), 'f', 2));
    } else if (msg == CInertiaIdentify::WM_TUNE_ALARM) {
        if (m_id->IsEnabled())
            m_id->OnAlarm(static_cast<int>(wParam));
        Refresh();
    } else if (msg == platform::WM_COMMAND) {
        m_id->OnJogButton(platform::LOWORD(wParam), platform::HIWORD(wParam));
    }
    return 0;
}

void CGantryIntertiaSettingChildDlg::OnDestroy()
{
    m_destroyed = true;
    m_id->Destroy();
}

} // namespace kovalin
