#include "tuning/kovalin/TuneLimitSettingDlg.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kovalin {

CTuneLimitSettingDlg::CTuneLimitSettingDlg(QWidget* parent, std::optional<MotionEnv> env,
                                           const TuneEdition* edition)
    : QDialog(parent), platform::MessageReceiver(this), m_edition(edition)
{
    using C = CTuneLimitSetting;
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("极限位置", "Limit Position Setting"));
    MotionEnv e = WindowEnv(m_edition, env, this, GetSafeHwnd());
    m_limits = m_edition && m_edition->makeLimits ? m_edition->makeLimits(std::move(e))
                                                  : std::make_unique<CTuneLimitSetting>(std::move(e));

    auto* grid = new QGridLayout(this);
    const auto add = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    m_enable = new QPushButton(this);
    add(m_enable, C::IDC_ENABLE);
    SetEnableButtonLook(m_enable, false, m_limits->Env().texts);
    grid->addWidget(m_enable, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Tr("位置指令速度", "speed"), this), 1, 0);
    m_speed = new QLineEdit(this);
    grid->addWidget(add(m_speed, C::IDC_SPEED), 1, 1);
    m_speedRange = new QLabel(this);
    grid->addWidget(add(m_speedRange, C::IDC_SPEED_RANGE), 1, 2);
    grid->addWidget(new QLabel(Tr("加减速时间", "Acc-Dec Time"), this), 2, 0);
    m_acc = new QLineEdit(this);
    grid->addWidget(add(m_acc, C::IDC_ACC), 2, 1);
    m_accRange = new QLabel(this);
    grid->addWidget(add(m_accRange, C::IDC_ACC_RANGE), 2, 2);
    auto* reverse = new CJOGButton(this);
    reverse->setText(Tr("长按反向", "long press"));
    reverse->setProperty("iconId", 6113);
    reverse->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowLeft));
    grid->addWidget(add(reverse, C::IDC_JOG_REV), 3, 0);
    auto* forward = new CJOGButton(this);
    forward->setText(Tr("长按正向", "long press"));
    forward->setProperty("iconId", 6114);
    forward->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    grid->addWidget(add(forward, C::IDC_JOG_FWD), 3, 2);
    const struct
    {
        const char *zh, *en;
        int id;
        QLineEdit** edit;
    } rows[] = {{"正极限位置", "P-Position", C::IDC_POS_LIMIT, &m_pos},
                {"当前位置", "Current", C::IDC_CUR_POS, &m_cur},
                {"负极限位置", "N-Position", C::IDC_NEG_LIMIT, &m_neg}};
    int row = 4;
    for (const auto& r : rows) {
        grid->addWidget(new QLabel(Tr(r.zh, r.en), this), row, 0);
        *r.edit = new QLineEdit(this);
        (*r.edit)->setReadOnly(true);
        grid->addWidget(add(*r.edit, r.id), row, 1);
        if (r.id != C::IDC_CUR_POS) {
            auto* apply = new QPushButton(Tr("应用", "Apply"), this);
            const bool positive = r.id == C::IDC_POS_LIMIT;
            apply->setProperty("iconId", positive ? 6117 : 6116);
            apply->setIcon(
                QApplication::style()->standardIcon(positive ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
            grid->addWidget(add(apply, positive ? C::IDC_APPLY_POS : C::IDC_APPLY_NEG), row, 2);
            connect(apply, &QPushButton::clicked, this, [this, positive] {
                m_limits->OnApply(positive);
                ShowState();
            });
        }
        ++row;
    }
    auto* ok = new QPushButton(Tr("确定", "Confirm"), this);
    SetDlgCtrlID(ok, 1);
    auto* cancel = new QPushButton(Tr("取消", "Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    grid->addWidget(ok, row, 1);
    grid->addWidget(cancel, row, 2);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enable, &QPushButton::clicked, this, [this] {
        if (!m_limits->m_bEnabled && !UpdateData(true))
            return;
        m_limits->OnEnableButton();
        ShowState();
    });
    m_speed->installEventFilter(this);

    m_limits->OnInitDialog();
    m_speedRange->setText(m_limits->SpeedRangeText());
    UpdateData(false);
    ShowState();
}

CTuneLimitSettingDlg::~CTuneLimitSettingDlg()
{
    m_limits->OnDestroy();
    DetachReceiver();
}

bool CTuneLimitSettingDlg::UpdateData(bool fromControls)
{
    return ExchangeJogSpeedAndAcc(this, m_speed, m_acc, m_limits->m_nJogSpeed, m_limits->m_nJogAcc,
                                  fromControls);
}

void CTuneLimitSettingDlg::ShowState()
{
    SetEnableButtonLook(m_enable, m_limits->m_bEnabled, m_limits->Env().texts);
    for (const auto& [id, w] : m_ctrls)
        if (id != CTuneLimitSetting::IDC_ENABLE)
            w->setEnabled(m_limits->IsCtrlEnabled(id));
    m_accRange->setText(m_limits->AccRangeText());
    m_pos->setText(m_limits->m_strPosLimit);
    m_neg->setText(m_limits->m_strNegLimit);
    m_cur->setText(m_limits->m_strCurPos);
}

bool CTuneLimitSettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_speed && event->type() == QEvent::FocusOut && m_speed->isEnabled() && UpdateData(true)) {
        m_limits->UpdateJogAccLimit();
        UpdateData(false);
        ShowState();
    }
    return QDialog::eventFilter(watched, event);
}

LRESULT CTuneLimitSettingDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_JOG_POSITION:
        m_limits->OnJogPosition(wParam);
        m_cur->setText(m_limits->m_strCurPos);
        break;
    case WM_JOG_LIMIT:
        m_limits->OnJogLimit(wParam, lParam);
        break;
    case WM_JOG_ALARM:
        m_limits->OnJogAlarm(static_cast<int>(wParam));
        ShowState();
        break;
    case platform::WM_COMMAND:
        m_limits->OnJogCommand(platform::LOWORD(wParam), platform::HIWORD(wParam));
        break;
    default:
        break;
    }
    return 0;
}

void CTuneLimitSettingDlg::accept()
{
    if (!m_limits->OnOK())
        return;
    m_nPosLimit = m_limits->m_nPosLimit;
    m_nNegLimit = m_limits->m_nNegLimit;
    QDialog::accept();
}

void CTuneLimitSettingDlg::done(int result)
{
    // every way out ends the jog and releases the drive
    m_limits->OnDestroy();
    ShowState();
    QDialog::done(result);
}

} // namespace kovalin
