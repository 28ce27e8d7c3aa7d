/*
 * Builds the position jog window and keeps it in step with the CPositionJog it owns. A user action
 * first passes UpdateData(true), which parses the edits into the controller; then the controller
 * method runs, and Refresh copies the resulting texts, enabled states, trackbar and lamps back to
 * the widgets. Position, run-done, alarm and jog messages enter through OnMessage instead and go
 * to the controller without reading the edits. Widgets are looked up by control id in m_ctrls, so
 * the helpers that create them must run before anything is connected or refreshed. Destroy ends
 * the controller once, whether closing or destruction comes first.
 */
#include "motion/kovalin/PositionJogDlg.h"

#include "motion/kovalin/SingleWaveChart.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"
#include "shell/controls/PictureCtrl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

namespace {
// Turns a numeric icon id into a standard icon of the current Qt style. Ids without a case get the
// apply icon: lamp ids 217 and 218 therefore look the same, while kIconOutside (6141) shows the
// warning sign.
QIcon IconFor(int id)
{
    QStyle* s = QApplication::style();
    switch (id) {
    case 6113:
        return s->standardIcon(QStyle::SP_ArrowLeft);
    case 6114:
        return s->standardIcon(QStyle::SP_ArrowRight);
    case 6115:
        return s->standardIcon(QStyle::SP_MediaStop);
    case 6116:
        return s->standardIcon(QStyle::SP_MediaSeekBackward);
    case 6117:
        return s->standardIcon(QStyle::SP_MediaSeekForward);
    case 6119:
        return s->standardIcon(QStyle::SP_FileDialogContentsView);
    case 6141:
        return s->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return s->standardIcon(QStyle::SP_DialogApplyButton);
    }
}

// These ids are not in CPositionJog::Ctrl. Each position has a pair of edits: the SHOWN one is
// visible, the ENC one is hidden and carries the encoder text.
constexpr int IDC_POS_SHOWN = 6791, IDC_CUR_SHOWN = 6792, IDC_NEG_SHOWN = 6793;
constexpr int IDC_POS_ENC = 6721, IDC_CUR_ENC = 6723, IDC_NEG_ENC = 6722;
constexpr int IDC_CURVE = 6705;
} // namespace

QString CPositionJogDlg::Tr(const char* zh, const char* en) const
{
    // The kovalin:: qualifier is required: inside this member a plain Tr would find the member
    // itself and recurse without end.
    return m_chinese ? QString::fromUtf8(zh) : kovalin::Tr(zh, en);
}

// Creates an edit and files it under its control id. UpdateData casts m_ctrls entries to QLineEdit
// without a check, so the ids it passes to its text and set helpers must be created here.
QLineEdit* CPositionJogDlg::Edit(int id)
{
    auto* e = new QLineEdit(this);
    SetDlgCtrlID(e, id);
    m_ctrls[id] = e;
    return e;
}

QPushButton* CPositionJogDlg::Button(int id, const QString& text, int iconId)
{
    // The two jog buttons need their own class because they act while held. The constructor
    // connects no click for them; their commands arrive as WM_COMMAND in OnMessage.
    QPushButton* b = id == CPositionJog::IDC_JOG_FWD || id == CPositionJog::IDC_JOG_REV
                         ? new CJOGButton(this)
                         : new QPushButton(this);
    b->setText(text);
    b->setProperty("iconId", iconId);
    b->setIcon(IconFor(iconId));
    SetDlgCtrlID(b, id);
    m_ctrls[id] = b;
    return b;
}

// Supplies the default parts to the protected constructor: the program's environment if none was
// passed, a plain CPositionJog, and a Look with its default values.
CPositionJogDlg::CPositionJogDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CPositionJogDlg(
          parent, std::move(env), &MotionEnv::ForProgram,
          [](MotionEnv e) { return std::make_unique<CPositionJog>(std::move(e)); }, Look{})
{
}

// Order matters here: the controller is made first because its texts are needed for the enable
// button, then all widgets, then the connections, then OnInitDialog, and Refresh last because it
// touches nearly every widget. m_chinese is set in the initializer list, so Tr already works for
// the window title.
CPositionJogDlg::CPositionJogDlg(QWidget* parent, std::optional<MotionEnv> env, const EnvFactory& programEnv,
                                 const JogFactory& makeJog, const Look& look)
    : QDialog(parent), platform::MessageReceiver(this), m_chinese(look.chineseOnly)
{
    setObjectName(QString::number(look.idd));
    setWindowTitle(look.title.isEmpty() ? Tr("位置JOG", "Position JOG") : look.title);
    MotionEnv e = env ? *env : programEnv(this, GetSafeHwnd());
    // An environment passed by the caller may come without an owner; this dialog then takes that
    // place before the controller receives it.
    if (!e.owner)
        e.owner = this;
    m_jog = makeJog(std::move(e));
    // Read from the controller, since e has been moved from by now.
    const MotionTexts* texts = m_jog->Env().texts;
    auto title = [](const QString& own, const QString& kovalin) { return own.isEmpty() ? kovalin : own; };

    auto* top = new QHBoxLayout(this);
    auto* left = m_left = new QVBoxLayout;
    top->addLayout(left);

    // Step 1: enable
    auto* step1 = new QGroupBox(title(look.step1, Tr("Step1: 使能", "Step1: Enable")), this);
    auto* g1 = new QGridLayout(step1);
    m_encUnit = new QRadioButton(Tr("编码器单位", "Encode Unit"), this);
    SetDlgCtrlID(m_encUnit, 6790);
    m_userUnit = new QRadioButton(Tr("用户单位", "User Unit"), this);
    SetDlgCtrlID(m_userUnit, 6789);
    g1->addWidget(m_encUnit, 0, 0);
    g1->addWidget(m_userUnit, 0, 1);
    g1->addWidget(new QLabel(Tr("位置指令速度", "Speed"), this), 1, 0);
    g1->addWidget(Edit(CPositionJog::IDC_JOG_SPEED), 1, 1);
    m_speedRange = new QLabel(this);
    SetDlgCtrlID(m_speedRange, 6755);
    g1->addWidget(m_speedRange, 1, 2);
    g1->addWidget(new QLabel(Tr("加减速时间", "Acc-Dec Time"), this), 2, 0);
    g1->addWidget(Edit(CPositionJog::IDC_JOG_ACC), 2, 1);
    m_jogAccRange = new QLabel(this);
    SetDlgCtrlID(m_jogAccRange, 6812);
    g1->addWidget(m_jogAccRange, 2, 2);
    // Without this row m_ctrls has no IDC_FILTER entry. UpdateData copes with that: writing skips
    // the edit and reading keeps the controller's value.
    if (look.filterRow) {
        g1->addWidget(new QLabel(Tr("位置指令均值滤波", "Position instruction filtering"), this), 3, 0);
        g1->addWidget(Edit(CPositionJog::IDC_FILTER), 3, 1);
        g1->addWidget(new QLabel(QStringLiteral("[0.0, 128.0]"), this), 3, 2);
    }
    m_enable = Button(CPositionJog::IDC_ENABLE, QString(), 6110);
    // Gives the button its disabled-servo look in place of the empty caption; Refresh repeats this
    // call with the current state.
    SetEnableButtonLook(m_enable, false, texts);
    g1->addWidget(m_enable, 4, 0, 1, 3);
    left->addWidget(step1);

    // Step 2: jog and limits
    auto* step2 = new QGroupBox(title(look.step2, Tr("Step2: JOG与极限位置", "Step2: JOG and limits")), this);
    auto* g2 = new QGridLayout(step2);
    auto* picture = new CPictureCtrl(this);
    SetDlgCtrlID(picture, 1134);
    picture->LoadPngResource(6272);
    picture->setMinimumSize(120, 60);
    g2->addWidget(picture, 0, 1, 1, 2);
    g2->addWidget(Button(CPositionJog::IDC_JOG_FWD, QStringLiteral("长按正向"), 6114), 0, 0);
    g2->addWidget(Button(CPositionJog::IDC_JOG_REV, Tr("长按反向", "Long press "), 6113), 0, 3);
    const struct
    {
        int shown, enc;
        const char *zh, *en;
    } rows[] = {{IDC_POS_SHOWN, IDC_POS_ENC, "正极限位置", "P-Postion"},
                {IDC_CUR_SHOWN, IDC_CUR_ENC, "当前位置", "Current"},
                {IDC_NEG_SHOWN, IDC_NEG_ENC, "负极限位置", "N-Postion"}};
    for (int i = 0; i < 3; ++i) {
        g2->addWidget(new QLabel(Tr(rows[i].zh, rows[i].en), this), i + 1, 0);
        QLineEdit* shown = Edit(rows[i].shown);
        // Stays disabled for the life of the window, because Refresh leaves the three SHOWN edits
        // out of its enabling loop.
        shown->setEnabled(false);
        g2->addWidget(shown, i + 1, 1);
        // Hidden and in no layout. UpdateData writes the encoder text into it but does not read it
        // back.
        Edit(rows[i].enc)->hide();
    }
    g2->addWidget(Button(CPositionJog::IDC_APPLY_POS, Tr("应用", "Apply"), 6117), 1, 2);
    g2->addWidget(Button(CPositionJog::IDC_APPLY_NEG, Tr("应用", "Apply"), 6116), 3, 2);
    left->addWidget(step2);

    // Step 3: the run
    auto* step3 = new QGroupBox(title(look.step3, Tr("Step3: 运行", "Step3: Run")), this);
    auto* g3 = new QGridLayout(step3);
    g3->addWidget(new QLabel(Tr("移动距离", "Distance"), this), 0, 0);
    // Both distance edits share one cell; Refresh makes one of them visible according to
    // m_bUserUnits.
    auto* dist = new QHBoxLayout;
    dist->addWidget(Edit(CPositionJog::IDC_DIST_USER));
    dist->addWidget(Edit(CPositionJog::IDC_DIST_ENC));
    g3->addLayout(dist, 0, 1);
    m_unitLabel = new QLabel(QStringLiteral("[0, 2^30]"), this);
    SetDlgCtrlID(m_unitLabel, 6794);
    g3->addWidget(m_unitLabel, 0, 2);
    g3->addWidget(new QLabel(Tr("最大运行速度", "Max Speed"), this), 1, 0);
    g3->addWidget(Edit(CPositionJog::IDC_RUN_SPEED), 1, 1);
    m_runSpeedRange = new QLabel(this);
    SetDlgCtrlID(m_runSpeedRange, 6756);
    g3->addWidget(m_runSpeedRange, 1, 2);
    g3->addWidget(new QLabel(Tr("加减速时间", "Acc-Dec Time"), this), 2, 0);
    g3->addWidget(Edit(CPositionJog::IDC_RUN_ACC), 2, 1);
    m_runAccRange = new QLabel(this);
    SetDlgCtrlID(m_runAccRange, 6811);
    g3->addWidget(m_runAccRange, 2, 2);
    g3->addWidget(new QLabel(Tr("等待时间", "Wating Time"), this), 3, 0);
    g3->addWidget(Edit(CPositionJog::IDC_WAIT), 3, 1);
    g3->addWidget(new QLabel(QStringLiteral("[0, 10000]"), this), 3, 2);
    m_mode = new QComboBox(this);
    SetDlgCtrlID(m_mode, CPositionJog::IDC_MODE);
    m_mode->addItems({Tr("单次", "Once"), Tr("往复", "Reciprocate")});
    // Registered so that Refresh can enable it with the others. It is not a QLineEdit, so its
    // value must go through m_mode and not through the text helpers of UpdateData.
    m_ctrls[CPositionJog::IDC_MODE] = m_mode;
    g3->addWidget(m_mode, 4, 0);
    g3->addWidget(Button(IDC_CURVE, Tr("轨迹校验", "Curve Check"), 6119), 4, 1);
    auto* runs = new QHBoxLayout;
    runs->addWidget(Button(CPositionJog::IDC_START_POS, Tr("开始正向", "Start positive"), 6117));
    runs->addWidget(Button(CPositionJog::IDC_START_NEG, Tr("开始反向", "Start negative"), 6118));
    runs->addWidget(Button(CPositionJog::IDC_STOP, Tr("停止", "Stop"), 6115));
    g3->addLayout(runs, 5, 0, 1, 3);
    left->addWidget(step3);

    // Status: the chart and the trackbar between the limits
    auto* status = new QGroupBox(Tr("运行信息", "Status"), this);
    SetDlgCtrlID(status, 6708);
    auto* gs = new QVBoxLayout(status);
    m_chart = look.makeChart ? look.makeChart(status) : new CSingleWaveChart(status);
    m_chart->setMinimumSize(420, 240);
    gs->addWidget(m_chart, 1);
    auto* trackRow = new QHBoxLayout;
    m_leftLamp = new QLabel(this);
    SetDlgCtrlID(m_leftLamp, 6748);
    m_rightLamp = new QLabel(this);
    SetDlgCtrlID(m_rightLamp, 6749);
    m_track = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_track, 6398);
    trackRow->addWidget(m_leftLamp);
    trackRow->addWidget(m_track, 1);
    trackRow->addWidget(m_rightLamp);
    gs->addLayout(trackRow);
    top->addWidget(status, 1);

    // Wires a button so that its action runs only after all edits parsed, and the window is
    // refreshed afterwards. The id must already be in m_ctrls, as operator[] would insert a null
    // pointer for an unknown one.
    auto click = [this](int id, auto fn) {
        connect(static_cast<QPushButton*>(m_ctrls[id]), &QPushButton::clicked, this, [this, fn] {
            if (UpdateData(true)) {
                fn();
                Refresh();
            }
        });
    };
    click(CPositionJog::IDC_ENABLE, [this] { m_jog->OnEnableButton(); });
    click(CPositionJog::IDC_APPLY_POS, [this] { m_jog->OnApplyLimit(true); });
    click(CPositionJog::IDC_APPLY_NEG, [this] { m_jog->OnApplyLimit(false); });
    click(CPositionJog::IDC_START_POS, [this] { m_jog->OnStart(true); });
    click(CPositionJog::IDC_START_NEG, [this] { m_jog->OnStart(false); });
    click(IDC_CURVE, [this] { m_jog->OnCurveCheck(m_chart); });
    // Stop does not use the click helper: it skips UpdateData, so a field that holds no valid
    // number cannot keep the user from stopping the run.
    connect(static_cast<QPushButton*>(m_ctrls[CPositionJog::IDC_STOP]), &QPushButton::clicked, this, [this] {
        m_jog->OnStop();
        Refresh();
    });
    // The signal is clicked, which Qt emits for user actions but not for setChecked. The
    // setChecked(true) further down therefore does not trigger a unit switch.
    for (QRadioButton* r : {m_encUnit, m_userUnit})
        connect(r, &QRadioButton::clicked, this, [this] {
            if (UpdateData(true)) {
                m_jog->OnUnitSwitch(m_userUnit->isChecked());
                Refresh();
            }
        });
    // These two edits are watched because a new speed calls for a new ramp limit; eventFilter does
    // that when they lose focus.
    m_ctrls[CPositionJog::IDC_JOG_SPEED]->installEventFilter(this);
    m_ctrls[CPositionJog::IDC_RUN_SPEED]->installEventFilter(this);

    // Must come before the lines below, which take the chart unit and the radio caption from the
    // controller. Refresh does not update these two, so they are set once here.
    m_jog->OnInitDialog();
    m_chart->m_strUnit = m_jog->m_strSpeedUnit;
    m_userUnit->setText(m_jog->m_strUserUnitRadio);
    m_userUnit->setChecked(true);
    // During construction the virtual RefreshExtra resolves to the empty one of this class. A
    // derived window has to fill its own groups from its own constructor.
    Refresh();
}

// The controller is ended while it and the widgets still exist; the members are released after
// this body.
CPositionJogDlg::~CPositionJogDlg()
{
    Destroy();
    DetachReceiver();
}

// Reached from both closeEvent and the destructor; the flag makes sure OnDestroy is called once.
void CPositionJogDlg::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_jog->OnDestroy();
}

// With false, copies controller values to the controls and returns true. With true, reads the
// controls and returns false after a message if a number does not parse.
bool CPositionJogDlg::UpdateData(bool fromControls)
{
    // Yields an empty string for an id that was not created, and strips surrounding blanks so that
    // " 60 " parses as 60.
    auto text = [this](int id) {
        auto it = m_ctrls.find(id);
        return it == m_ctrls.end() ? QString() : static_cast<QLineEdit*>(it->second)->text().trimmed();
    };
    auto set = [this](int id, const QString& t) {
        if (auto it = m_ctrls.find(id); it != m_ctrls.end())
            static_cast<QLineEdit*>(it->second)->setText(t);
    };
    CPositionJog& j = *m_jog;
    if (!fromControls) {
        set(CPositionJog::IDC_JOG_SPEED, QString::number(j.m_nJogSpeed));
        set(CPositionJog::IDC_JOG_ACC, QString::number(j.m_nJogAcc));
        set(CPositionJog::IDC_FILTER, QString::number(j.m_dFilter, 'f', 1));
        set(CPositionJog::IDC_RUN_SPEED, QString::number(j.m_run.m_nRunSpeed));
        set(CPositionJog::IDC_RUN_ACC, QString::number(j.m_run.m_nRunAcc));
        set(CPositionJog::IDC_WAIT, QString::number(j.m_run.m_nWait));
        set(CPositionJog::IDC_DIST_USER, j.m_run.m_strUserDistance);
        set(CPositionJog::IDC_DIST_ENC, j.m_run.m_strEncDistance);
        set(IDC_POS_ENC, j.m_strPosLimitEnc);
        set(IDC_NEG_ENC, j.m_strNegLimitEnc);
        set(IDC_CUR_ENC, j.m_strCurPosEnc);
        set(IDC_POS_SHOWN, j.m_strPosLimitShown);
        set(IDC_NEG_SHOWN, j.m_strNegLimitShown);
        set(IDC_CUR_SHOWN, j.m_strCurPosShown);
        m_mode->setCurrentIndex(j.m_run.m_nMode);
        return true;
    }
    // One flag per numeric field. Everything is parsed into locals first, so a failure changes
    // nothing in the controller: with speed "80" and acceleration "abc", ok[1] is false and the
    // old speed stays too. An empty field also counts as a failure.
    bool ok[6] = {};
    const int jogSpeed = text(CPositionJog::IDC_JOG_SPEED).toInt(&ok[0]);
    const int jogAcc = text(CPositionJog::IDC_JOG_ACC).toInt(&ok[1]);
    // Without the filter edit the comma expression marks the field as good and hands back the
    // present value, so the check below passes.
    const double filter = m_ctrls.count(CPositionJog::IDC_FILTER)
                              ? text(CPositionJog::IDC_FILTER).toDouble(&ok[2])
                              : (ok[2] = true, j.m_dFilter);
    // The run fields are parsed as 64-bit and the jog fields as int: 3000000000 is accepted here
    // but fails as a jog speed. Ranges are not checked at this point.
    const qint64 runSpeed = text(CPositionJog::IDC_RUN_SPEED).toLongLong(&ok[3]);
    const qint64 runAcc = text(CPositionJog::IDC_RUN_ACC).toLongLong(&ok[4]);
    const qint64 wait = text(CPositionJog::IDC_WAIT).toLongLong(&ok[5]);
    for (bool b : ok)
        if (!b) {
            platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
            return false;
        }
    j.m_nJogSpeed = jogSpeed;
    j.m_nJogAcc = jogAcc;
    j.m_dFilter = filter;
    j.m_run.m_nRunSpeed = runSpeed;
    j.m_run.m_nRunAcc = runAcc;
    j.m_run.m_nWait = wait;
    // Distances are passed on as text and are not covered by the number check above.
    j.m_run.m_strUserDistance = text(CPositionJog::IDC_DIST_USER);
    j.m_run.m_strEncDistance = text(CPositionJog::IDC_DIST_ENC);
    j.m_strPosLimitShown = text(IDC_POS_SHOWN);
    j.m_strNegLimitShown = text(IDC_NEG_SHOWN);
    j.m_run.m_nMode = m_mode->currentIndex();
    return true;
}

// Overwrites every edit that UpdateData handles with the controller's value. Typed text survives
// only if UpdateData(true) has stored it before.
void CPositionJogDlg::Refresh()
{
    CPositionJog& j = *m_jog;
    UpdateData(false);
    // The controller decides the enabled state of the rest; the three position displays stay
    // disabled and the curve check stays available.
    for (auto& [id, w] : m_ctrls)
        if (id != IDC_POS_SHOWN && id != IDC_CUR_SHOWN && id != IDC_NEG_SHOWN && id != IDC_CURVE)
            w->setEnabled(j.IsCtrlEnabled(id));
    SetEnableButtonLook(m_enable, j.m_bEnabled, j.Env().texts);
    m_ctrls[CPositionJog::IDC_DIST_USER]->setVisible(j.m_run.m_bUserUnits);
    m_ctrls[CPositionJog::IDC_DIST_ENC]->setVisible(!j.m_run.m_bUserUnits);
    m_speedRange->setText(j.m_strSpeedRange);
    m_runSpeedRange->setText(j.m_strSpeedRange);
    m_jogAccRange->setText(j.m_strJogAccRange);
    m_runAccRange->setText(j.m_strRunAccRange);
    m_unitLabel->setText(j.m_strUnitLabel);
    // The range goes first because QSlider clamps its value: with an old maximum of 99, a position
    // of 5000 set earlier would end up at 99.
    m_track->setRange(j.m_nTrackMin, j.m_nTrackMax);
    m_track->setValue(j.m_nTrackPos);
    for (auto [lamp, icon] : {std::pair{m_leftLamp, j.m_nLeftLamp}, std::pair{m_rightLamp, j.m_nRightLamp}}) {
        lamp->setProperty("iconId", icon);
        lamp->setPixmap(IconFor(icon).pixmap(16, 16));
        lamp->setVisible(j.m_bLampsShown);
    }
    RefreshExtra();
}

// Runs when one of the two speed edits loses focus. The new speed is stored first, since the limit
// update works on the controller's fields. If parsing fails, the typed text is left in place. The
// event is passed on in any case so that the edit still handles its focus change.
bool CPositionJogDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && UpdateData(true)) {
        if (watched == m_ctrls[CPositionJog::IDC_JOG_SPEED])
            m_jog->UpdateJogAccLimit();
        else if (watched == m_ctrls[CPositionJog::IDC_RUN_SPEED])
            m_jog->UpdateRunAccLimit();
        Refresh();
    }
    return QDialog::eventFilter(watched, event);
}

// Entry for messages sent to this window. Position reports update a few display widgets, run-done
// and alarm refresh the whole window, and the other messages return early without a display
// update.
LRESULT CPositionJogDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_JOG_POSITION:
        m_jog->OnJogPosition(wParam);
        break;
    case WM_JOG_RUN_DONE:
        m_jog->OnJogRunDone(wParam);
        break;
    case WM_JOG_ALARM:
        m_jog->OnJogAlarm(static_cast<int>(wParam));
        break;
    case platform::WM_COMMAND:
        // The low word is the control id and the high word the notification: 0x00011A3C gives id
        // 6716, IDC_JOG_FWD, with notification 1.
        m_jog->OnJogCommand(platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 0;
    default:
        return 0;
    }
    // keep what the user is typing: only the display texts follow the monitor
    if (msg == WM_JOG_POSITION) {
        // The slider range and the lamps' visibility are not touched here; they stay as the last
        // Refresh set them.
        static_cast<QLineEdit*>(m_ctrls[IDC_CUR_ENC])->setText(m_jog->m_strCurPosEnc);
        static_cast<QLineEdit*>(m_ctrls[IDC_CUR_SHOWN])->setText(m_jog->m_strCurPosShown);
        m_track->setValue(m_jog->m_nTrackPos);
        m_leftLamp->setPixmap(IconFor(m_jog->m_nLeftLamp).pixmap(16, 16));
        m_rightLamp->setPixmap(IconFor(m_jog->m_nRightLamp).pixmap(16, 16));
    } else {
        // Reached for run-done and alarm, after which enabled controls and run fields may differ,
        // so everything is copied again.
        Refresh();
    }
    return 0;
}

// Ends the controller before the window closes, then shows the state it was left in. The
// destructor's later call to Destroy does nothing.
void CPositionJogDlg::closeEvent(QCloseEvent* event)
{
    Destroy();
    Refresh();
    QDialog::closeEvent(event);
}

} // namespace kovalin
