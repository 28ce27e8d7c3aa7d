/*
 * Builds the one-key tuning page and keeps its widgets in step with a CETune, which holds the
 * values and the run state. Clicks and typed numbers go into m_tune, and ShowState then copies
 * enabling, visibility, limits, progress and the button's look back to the widgets. The WM_TUNE_*
 * messages take the same path through OnMessage, except the position, which updates one field.
 * OnInitDialog has to run first because it creates m_tune and fills m_ctrls; OnDestroy deletes the
 * result window before it shuts m_tune down.
 */
#include "tuning/kovalin/ETuneDlg.h"

#include "platform/UserPrompt.h"
#include "platform/WidgetPlacement.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "tuning/kovalin/AutoTuneParamResultDialog.h"
#include "tuning/kovalin/TuneLimitSettingDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

// No widget is built here, and m_tune stays null until OnInitDialog, which is why OnMessage and
// OnDestroy test it.
CETuneDlg::CETuneDlg(QWidget* parent, std::optional<MotionEnv> env, const TuneEdition* edition)
    : TCard(parent), platform::MessageReceiver(this), m_envGiven(env), m_edition(edition)
{
}

CETuneDlg::~CETuneDlg()
{
    // Called here rather than left to the base destructor: virtual calls still resolve to this
    // class at this point, and m_tune and m_ctrls are still alive.
    DestroyWindow();
    DetachReceiver();
}

BOOL CETuneDlg::OnInitDialog()
{
    using E = CETune;
    TCard::OnInitDialog();
    m_env = WindowEnv(m_edition, m_envGiven, this, GetSafeHwnd());
    // The edition may supply its own CETune subclass; either way the model needs m_env, so the
    // environment is settled first.
    m_tune = m_edition && m_edition->makeEasy ? m_edition->makeEasy(m_env) : std::make_unique<CETune>(m_env);
    const bool resultTable = !m_edition || m_edition->resultTable;

    // Registers a widget under its CETune::Ctrl id. ShowState walks m_ctrls and asks m_tune about
    // each id, so a widget that skips this step does not follow the run state.
    const auto add = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    const auto edit = [&](QWidget* parent, int id, bool readOnly) {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(readOnly);
        add(e, id);
        return e;
    };
    auto* column = new QVBoxLayout(this);
    auto* step1 = new QGroupBox(Tr("Step1 极限位置设定", "Step1 Limit Setting"), this);
    auto* g1 = new QGridLayout(step1);
    const struct
    {
        const char *zh, *en;
        int id;
    } limits[] = {{"正极限位置", "P-Postion", E::IDC_POS_LIMIT},
                  {"反极限位置", "N-Postion", E::IDC_NEG_LIMIT},
                  {"当前位置", "Current", E::IDC_CUR_POS}};
    int col = 0;
    for (const auto& l : limits) {
        g1->addWidget(new QLabel(Tr(l.zh, l.en), step1), 0, col++);
        g1->addWidget(edit(step1, l.id, true), 0, col++);
    }
    auto* setting = new QPushButton(Tr("极限位置设定", "Setting"), step1);
    g1->addWidget(add(setting, E::IDC_LIMIT_SETTING), 0, col);
    column->addWidget(step1);

    auto* step2 = new QGroupBox(Tr("Step2 运行设定", "Step2 Run Setting"), this);
    auto* g2 = new QGridLayout(step2);
    g2->addWidget(new QLabel(Tr("运行速度", "Speed"), step2), 0, 0);
    m_speed = edit(step2, E::IDC_SPEED, false);
    g2->addWidget(m_speed, 0, 1);
    g2->addWidget(add(new QLabel(QStringLiteral("rpm[1, 6000]"), step2), E::IDC_SPEED_RANGE), 0, 2);
    g2->addWidget(new QLabel(Tr("加减速时间", "Acc-Dec Time"), step2), 0, 3);
    m_acc = edit(step2, E::IDC_ACC, false);
    g2->addWidget(m_acc, 0, 4);
    g2->addWidget(add(new QLabel(QStringLiteral("ms[0, 65535]"), step2), E::IDC_ACC_RANGE), 0, 5);
    auto* scenarioBox = new QGroupBox(Tr("场景设定", "Scenario Setting"), step2);
    auto* sb = new QHBoxLayout(scenarioBox);
    auto* scenarios = new QButtonGroup(this);
    int index = 0;
    for (auto [id, zh, en] : {std::tuple{E::IDC_P2P, "点到点定位应用(P2P)", "P2P"},
                              std::tuple{E::IDC_TRAJECTORY, "轨迹插补应用", "interposition"}}) {
        auto* r = new QRadioButton(Tr(zh, en), scenarioBox);
        scenarios->addButton(r);
        sb->addWidget(add(r, id));
        // The index is captured by value, so each button keeps its own number: P2P stores 0 and
        // the trajectory button 1, as m_nScenario is coded.
        connect(r, &QRadioButton::clicked, this, [this, index] { m_tune->m_nScenario = index; });
        ++index;
    }
    g2->addWidget(scenarioBox, 1, 0, 1, 3);
    auto* levelBox = new QGroupBox(Tr("响应等级设定", "Response level Setting"), step2);
    auto* lb = new QHBoxLayout(levelBox);
    auto* levels = new QButtonGroup(this);
    index = 0;
    for (auto [id, zh, en] : {std::tuple{E::IDC_HIGH, "高", "High"}, std::tuple{E::IDC_MID, "中", "Mid"},
                              std::tuple{E::IDC_LOW, "低", "Low"}}) {
        auto* r = new QRadioButton(Tr(zh, en), levelBox);
        levels->addButton(r);
        lb->addWidget(add(r, id));
        // The counter restarted at 0, so High stores 0, Mid 1 and Low 2; the order of the list
        // above must match the coding of m_nLevel.
        connect(r, &QRadioButton::clicked, this, [this, index] { m_tune->m_nLevel = index; });
        ++index;
    }
    g2->addWidget(levelBox, 1, 3, 1, 3);
    column->addWidget(step2);

    auto* run = new QHBoxLayout;
    m_start = new QPushButton(this);
    add(m_start, E::IDC_START);
    m_start->setMinimumWidth(120);
    run->addWidget(m_start);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    run->addWidget(add(m_progress, E::IDC_PROGRESS), 1);
    m_animation = new QProgressBar(this);
    // An equal minimum and maximum makes Qt draw a moving busy bar instead of a percentage.
    m_animation->setRange(0, 0); // busy
    m_animation->setMaximumWidth(60);
    m_animation->setTextVisible(false);
    run->addWidget(add(m_animation, E::IDC_ANIMATION));
    column->addLayout(run);
    column->addWidget(
        add(new QLabel(Tr("调整完成，点击完成按钮后增益参数生效！",
                          "The adjustment is complete, and the gain parameter takes effect after "
                          "clicking the Finish button!"),
                       this),
            E::IDC_DONE_TEXT));

    auto* fine = new QGroupBox(Tr("响应系数微调(%) [50, 100]", "Respond to fine-tuning(%) [50, 100]"), this);
    auto* fb = new QHBoxLayout(fine);
    m_slider = new QSlider(Qt::Horizontal, fine);
    m_slider->setRange(50, 100);
    m_slider->setTickInterval(5);
    m_slider->setTickPosition(QSlider::TicksBelow);
    fb->addWidget(add(m_slider, E::IDC_SLIDER), 1);
    auto* minus = new QPushButton(QStringLiteral("-"), fine);
    fb->addWidget(add(minus, E::IDC_MINUS));
    m_coefficient = edit(fine, E::IDC_COEFFICIENT, false);
    m_coefficient->setMaximumWidth(60);
    fb->addWidget(m_coefficient);
    auto* plus = new QPushButton(QStringLiteral("+"), fine);
    fb->addWidget(add(plus, E::IDC_PLUS));
    auto* set = new QPushButton(Tr("设定", "Setting"), fine);
    fb->addWidget(add(set, E::IDC_SET));
    QPushButton* result = nullptr;
    if (resultTable) {
        result = new QPushButton(Tr("查看调谐结果>>", "Tuning Result>>"), fine);
        fb->addWidget(add(result, E::IDC_RESULT));
    }
    column->addWidget(fine);
    column->addWidget(
        add(new QLabel(Tr("注：调整完成时，可通过调整微调系数继续调整增益",
                          "Note: When the adjustment is complete, you can continue to adjust the "
                          "gain by adjusting the fine-tuning factor"),
                       this),
            E::IDC_NOTE));
    column->addStretch(1);

    connect(setting, &QPushButton::clicked, this, [this] { OnBnClickedLimitSetting(); });
    connect(m_start, &QPushButton::clicked, this, [this] {
        // The fields are read just when idle, as a start needs them. In the other states the same
        // button aborts or finishes, and a bad number in a field must not block that.
        if (m_tune->m_nRunState == 0 && !UpdateData(true))
            return;
        m_tune->OnBnClickedStart();
        ShowState();
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        // setValue in ShowState also emits valueChanged. Without this test, showing a coefficient
        // of 30 while the slider stands at 80 would move it to 50 and pass that 50 to OnSlider as
        // if the user had dragged it.
        if (m_showing)
            return;
        m_tune->OnSlider(v);
        ShowState();
    });
    connect(plus, &QPushButton::clicked, this, [this] {
        m_tune->OnPlus();
        ShowState();
    });
    connect(minus, &QPushButton::clicked, this, [this] {
        m_tune->OnMinus();
        ShowState();
    });
    connect(set, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // Text that is no integer, an empty field included, leaves m_nCoefficient as it was. The
        // 50 to 100 range is not checked here.
        const int v = m_coefficient->text().trimmed().toInt(&ok);
        if (!ok) {
            platform::MessageBox(this, Tr("请输入一个整数。", "Please enter an integer."));
            return;
        }
        m_tune->m_nCoefficient = v; // written as typed
        m_tune->OnBnClickedSetCoefficient();
        ShowState();
    });
    if (result)
        connect(result, &QPushButton::clicked, this, [this] { OnBnClickedShowResult(); });
    m_speed->installEventFilter(this);

    // the result table: modeless, without a parent, hidden until asked for
    if (resultTable && m_tune->ResultTable()) {
        // Having no parent, the window is not deleted by Qt; OnDestroy does it. It is built on the
        // table inside m_tune, so m_tune has to outlive it.
        m_resultDlg = new CAutoTuneParamResultDialog(*m_tune->ResultTable());
        m_resultDlg->hide();
    }
    m_tune->OnInitDialog();
    // Matches the defaults m_nScenario = 0 and m_nLevel = 1. setChecked does not emit clicked, so
    // the handlers above do not run and the two places have to be kept in agreement by hand.
    static_cast<QRadioButton*>(m_ctrls[E::IDC_P2P])->setChecked(true);
    static_cast<QRadioButton*>(m_ctrls[E::IDC_MID])->setChecked(true);
    // m_ctrls holds plain QWidget pointers; setting the "text" property reaches the label without
    // a cast.
    m_ctrls[E::IDC_SPEED_RANGE]->setProperty("text", m_tune->SpeedRangeText());
    UpdateData(false);
    ShowState();
    return TRUE;
}

// Moves speed and acceleration time between the edits and m_tune: true reads the edits, false
// fills them. Returns false, after a message, when either text is no integer.
bool CETuneDlg::UpdateData(bool fromControls)
{
    if (!fromControls) {
        m_speed->setText(QString::number(m_tune->m_nSpeed));
        m_acc->setText(QString::number(m_tune->m_nAccDec));
        return true;
    }
    bool ok1 = false, ok2 = false;
    const qlonglong speed = m_speed->text().trimmed().toLongLong(&ok1);
    const qlonglong acc = m_acc->text().trimmed().toLongLong(&ok2);
    // Both texts are parsed before either value is stored, so "800" beside an empty time field
    // leaves the old speed in place too. Ranges are not checked here.
    if (!ok1 || !ok2) {
        platform::MessageBox(this, Tr("请输入一个整数。", "Please enter an integer."));
        return false;
    }
    m_tune->m_nSpeed = speed;
    m_tune->m_nAccDec = acc;
    return true;
}

// Redraws the page from m_tune, apart from the speed and time edits, which UpdateData fills. It
// overwrites the coefficient edit, so text typed there and not yet set is lost on each call.
void CETuneDlg::ShowState()
{
    using E = CETune;
    m_showing = true;
    for (const auto& [id, w] : m_ctrls) {
        // The three position edits are read-only displays and keep their enabled state; their
        // visibility still follows m_tune.
        if (id != E::IDC_POS_LIMIT && id != E::IDC_NEG_LIMIT && id != E::IDC_CUR_POS)
            w->setEnabled(m_tune->IsCtrlEnabled(id));
        w->setVisible(m_tune->IsCtrlShown(id));
    }
    static_cast<QLineEdit*>(m_ctrls[E::IDC_POS_LIMIT])->setText(QString::number(m_tune->m_nPosLimit));
    static_cast<QLineEdit*>(m_ctrls[E::IDC_NEG_LIMIT])->setText(QString::number(m_tune->m_nNegLimit));
    static_cast<QLineEdit*>(m_ctrls[E::IDC_CUR_POS])->setText(QString::number(m_tune->m_nCurPos));
    m_ctrls[E::IDC_ACC_RANGE]->setProperty("text", m_tune->AccRangeText());
    m_progress->setValue(m_tune->m_nProgress);
    m_start->setProperty("iconId", m_tune->m_nStartIcon);
    // Icon 6110 shows as play, 6112 as stop, and any other id as the apply mark.
    m_start->setIcon(QApplication::style()->standardIcon(m_tune->m_nStartIcon == 6110 ? QStyle::SP_MediaPlay
                                                         : m_tune->m_nStartIcon == 6112
                                                             ? QStyle::SP_MediaStop
                                                             : QStyle::SP_DialogApplyButton));
    m_start->setText(EditionText(m_edition, m_tune->m_nStartText));
    // The slider cannot show values outside its range, so it is clamped while the edit beside it
    // shows the real one: 30 puts the slider at 50 and leaves 30 in the edit.
    m_slider->setValue(std::clamp(m_tune->m_nCoefficient, 50, 100));
    m_coefficient->setText(QString::number(m_tune->m_nCoefficient));
    m_showing = false;
}

bool CETuneDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the speed field commits it, because the acceleration limit is worked out again from
    // there. A FocusOut that arrives once the field is disabled is ignored, so disabling it in
    // ShowState does not parse it or start a second ShowState. UpdateData stands last since it can
    // open a message box.
    if (watched == m_speed && event->type() == QEvent::FocusOut && m_speed->isEnabled() && UpdateData(true)) {
        m_tune->UpdateAccLimit();
        // Writes the values back, so that a change UpdateAccLimit makes to them becomes visible.
        UpdateData(false);
        ShowState();
    }
    // The event is passed on in every case; the edit still needs its own FocusOut.
    return TCard::eventFilter(watched, event);
}

LRESULT CETuneDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // A message can arrive before OnInitDialog has created the model.
    if (!m_tune)
        return 0;
    switch (msg) {
    case WM_TUNE_PROGRESS:
        m_tune->OnTuneState(wParam);
        break;
    case WM_TUNE_ALARM:
        m_tune->OnTuneAlarm(static_cast<int>(wParam));
        break;
    case WM_TUNE_POSITION:
        m_tune->OnTunePosition(wParam);
        // Updates this one edit and returns without ShowState, so position reports do not wipe a
        // coefficient the user is typing.
        static_cast<QLineEdit*>(m_ctrls[CETune::IDC_CUR_POS])->setText(QString::number(m_tune->m_nCurPos));
        return 0;
    default:
        return 0;
    }
    ShowState();
    return 0;
}

void CETuneDlg::OnBnClickedLimitSetting()
{
    if (!m_tune->CanOpenLimitSetting())
        return;
    MotionEnv env = m_env;
    // m_env carries this page as owner; cleared, it lets the limit dialog put itself there. An
    // environment is handed over just when this page was given one, otherwise the dialog gets
    // none, as this page did.
    env.owner = nullptr; // the dialog's own
    CTuneLimitSettingDlg dlg(this, m_envGiven ? std::optional<MotionEnv>(env) : std::nullopt, m_edition);
    // Limits are taken over on acceptance alone; a cancelled dialog leaves the old ones in m_tune.
    if (dlg.exec() == QDialog::Accepted)
        m_tune->SetLimits(dlg.m_nPosLimit, dlg.m_nNegLimit);
    ShowState();
}

void CETuneDlg::OnBnClickedShowResult()
{
    // Null when the page keeps no result table, in which case m_ctrls has no entry for the result
    // button either and must not be looked up below.
    if (!m_resultDlg || m_resultDlg->isVisible())
        return;
    m_resultDlg->adjustSize();
    const QRect button(m_ctrls[CETune::IDC_RESULT]->mapToGlobal(QPoint(0, 0)),
                       m_ctrls[CETune::IDC_RESULT]->size());
    const QSize size(m_resultDlg->width(), m_resultDlg->height() + 10);
    m_resultDlg->resize(size);
    m_resultDlg->show(); // first: then its frame is known
    // Places the window to the right of the button and centres it on the button's top edge: with
    // the top at 400 and a height of 300 it starts at 250.
    platform::PlaceOnScreen(m_resultDlg, QPoint(button.right() + 10, button.top() - size.height() / 2),
                            button.center());
}

void CETuneDlg::OnDestroy()
{
    // The window goes first because it was built on m_tune's table. Clearing the pointer makes a
    // second call harmless here and lets ResultDialog() report that it is gone.
    delete m_resultDlg;
    m_resultDlg = nullptr;
    if (m_tune)
        m_tune->OnDestroy();
}

} // namespace kovalin
