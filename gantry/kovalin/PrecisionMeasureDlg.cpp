/*
 * Builds the measurement window in code and ties its controls to a CPrecisionMeasure, which holds
 * the values, the texts and the enabled states. Helpers register the controls by id in m_ctrls; a
 * click first takes the edits into the controller where its handler needs them, then runs the
 * controller call and redraws through Refresh. Reports posted to the window arrive in OnMessage,
 * which hands them to the controller and updates labels, button texts and enabled states but
 * leaves the edits alone. Destroy ends the work on close or destruction, and m_destroyed then
 * shuts out late messages and focus changes.
 */
#include "gantry/kovalin/PrecisionMeasureDlg.h"

#include "gantry/kovalin/PrecisionLamp.h"
#include "motion/kovalin/ZeroDlg.h"
#include "params/kovalin/IniHelpers.h"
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
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

namespace {

using M = CPrecisionMeasure;

// The edits whose values DoDataExchange moves, each with its field.
struct RealField
{
    int id;
    double MeasurePlan::*field;
};
// Kept apart from RealField because these texts go through toInt: "500.5" is refused here, while a
// RealField would take it.
struct IntField
{
    int id;
    int MeasurePlan::*field;
};
// UpdateData walks both tables in both directions and dereferences m_ctrls[id] unchecked, so an id
// listed here needs an Edit() with the same id in the constructor.
const RealField kReals[] = {{M::IDC_START, &MeasurePlan::start},
                            {M::IDC_END, &MeasurePlan::end},
                            {M::IDC_INTERVAL, &MeasurePlan::interval},
                            {M::IDC_OVERRUN, &MeasurePlan::overRun}};
const IntField kInts[] = {{M::IDC_COUNT, &MeasurePlan::count},
                          {M::IDC_SPEED, &MeasurePlan::speed},
                          {M::IDC_ACC, &MeasurePlan::accTime},
                          {M::IDC_DWELL, &MeasurePlan::dwell},
                          {M::IDC_LOOPS, &MeasurePlan::loops}};

// Ten significant digits: 0.1 shows as "0.1", but 1/3 shows as "0.3333333333", and that shortened
// value is what the next UpdateData(true) stores in the plan.
QString RealText(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

// The dialog owns the widget as its Qt parent; m_ctrls holds a plain pointer. Being in the map is
// what lets Refresh enable and show the control by its id.
QLineEdit* CPrecisionMeasurePage::Edit(int id)
{
    auto* e = new QLineEdit(this);
    SetDlgCtrlID(e, id);
    e->setMaximumWidth(110);
    m_ctrls[id] = e;
    return e;
}

// The two jog ids get a CJOGButton and no clicked handler is connected for them; jog commands
// reach the controller through WM_COMMAND in OnMessage.
QPushButton* CPrecisionMeasurePage::Button(int id, const QString& text)
{
    QPushButton* b =
        id == M::IDC_JOG_FWD || id == M::IDC_JOG_REV ? new CJOGButton(this) : new QPushButton(this);
    b->setText(text);
    SetDlgCtrlID(b, id);
    m_ctrls[id] = b;
    return b;
}

QRadioButton* CPrecisionMeasurePage::Radio(int id, const QString& text)
{
    auto* r = new QRadioButton(text, this);
    SetDlgCtrlID(r, id);
    m_ctrls[id] = r;
    return r;
}

// For labels whose text or state changes later. Fixed captions are plain QLabels outside m_ctrls,
// so the controller's enabled and shown rules do not touch them.
QLabel* CPrecisionMeasurePage::Label(int id, const QString& text)
{
    auto* l = new QLabel(text, this);
    SetDlgCtrlID(l, id);
    m_ctrls[id] = l;
    return l;
}

CPrecisionMeasurePage::CPrecisionMeasurePage(MeasureAxis axis, int templateId, QWidget* parent,
                                             std::optional<MotionEnv> env, const QString& settingsFile)
    : CPrecisionMeasurePage(axis, templateId, parent, std::move(env), settingsFile, MeasureWindowEdition())
{
}

CPrecisionMeasurePage::CPrecisionMeasurePage(MeasureAxis axis, int templateId, QWidget* parent,
                                             std::optional<MotionEnv> env, const QString& settingsFile,
                                             const MeasureWindowEdition& edition)
    : QDialog(parent), platform::MessageReceiver(this), m_edition(edition)
{
    setObjectName(QString::number(templateId));
    // A given environment may be partly filled: owner, post and sleep are completed below where
    // they are null, and what the caller set is kept. This has to happen before the controller is
    // created from m_env.
    m_env = env ? *env : MotionEnv::ForProgram(this, GetSafeHwnd());
    if (!m_env.owner)
        m_env.owner = this;
    if (!m_env.post) {
        // The lambda holds the window handle, not `this`, so sending a report does not touch the
        // dialog object itself; the work is done later in OnMessage.
        const platform::HWND self = GetSafeHwnd();
        m_env.post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    }
    if (!m_env.sleep)
        m_env.sleep = &MotionEnv::RealSleep;
    m_page = std::make_unique<CPrecisionMeasure>(axis, m_env, edition.controller);
    const bool ball = axis == MeasureAxis::BallScrew;
    const bool rotary = axis == MeasureAxis::Rotary;
    // the ball screw's template exists in English too; the direct drives' in Chinese only
    auto L = [ball](const char* zh, const char* en) { return ball ? Tr(zh, en) : QString::fromUtf8(zh); };
    const QString unit = rotary ? QString::fromUtf8("°") : QStringLiteral("mm");
    const QString speedUnit = rotary ? QString::fromUtf8("°/s") : QStringLiteral("mm/s");

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_left = left;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);

    // Only this branch registers the pitch, gear, lead and write controls. Code outside it must
    // test for them before use, as UpdateData does with IDC_LEAD.
    if (ball) {
        // the transmission
        auto* gear = new QGroupBox(L("传动机构参数设置", "Transmission Parameter Settings"), this);
        auto* gg = new QGridLayout(gear);
        auto* transmission = new CPictureCtrl(this);
        SetDlgCtrlID(transmission, M::IDC_TRANSMISSION_PICTURE);
        transmission->LoadPngResource(6187);
        transmission->setMinimumSize(160, 80);
        gg->addWidget(transmission, 0, 0, 1, 4);
        gg->addWidget(new QLabel(L("螺距 P：", "Pitch P:"), this), 1, 0);
        gg->addWidget(Edit(M::IDC_PITCH), 1, 1);
        gg->addWidget(new QLabel(QStringLiteral("mm"), this), 1, 2);
        gg->addWidget(new QLabel(L("机械齿轮比：", "Mechanical Gear Ratio:"), this), 2, 0);
        auto* ratio = new QVBoxLayout;
        ratio->addWidget(Edit(M::IDC_GEAR_N));
        ratio->addWidget(Edit(M::IDC_GEAR_M));
        gg->addLayout(ratio, 2, 1);
        gg->addWidget(
            new QLabel(L("电机旋转一圈负载移动距离", "Load Movement Distance in One Rotation of the Motor"),
                       this),
            3, 0, 1, 4);
        gg->addWidget(Edit(M::IDC_LEAD), 4, 1);
        gg->addWidget(new QLabel(QStringLiteral("mm"), this), 4, 2);
        gg->addWidget(Button(M::IDC_WRITE, L("写入", "Write")), 4, 3);
        gg->addWidget(
            new QLabel(L("注：启动测量前，请正确设置该参数。",
                         "Note: Please set this parameter correctly before starting the measurement."),
                       this),
            5, 0, 1, 4);
        left->addWidget(gear);
    }

    // step 1
    auto* step1 = new QGroupBox(L("Step1 初始化", "Step1 Initialization"), this);
    auto* g1 = new QVBoxLayout(step1);
    // Created without a text, like the homing and run buttons: RefreshButtons sets it from the
    // controller's state at the end of construction.
    g1->addWidget(Button(M::IDC_ENABLE, QString()));
    g1->addWidget(
        new QLabel(L("注:重新上使能后，先进行回零", "Note: After re-enabled, return to zero first"), this));
    left->addWidget(step1);

    // step 2
    auto* step2 = new QGroupBox(L("Step2 回零", "Step2 Back to Zero"), this);
    auto* g2 = new QGridLayout(step2);
    g2->addWidget(Button(M::IDC_HOMING_SETUP, L("回零详细设置>>", "Homing setting >>")), 0, 0, 1, 2);
    if (edition.homingModeCombo) {
        g2->addWidget(new QLabel(L("回零模式", "Homing Mode"), this), 1, 0);
        m_homingMode = new QComboBox(this);
        SetDlgCtrlID(m_homingMode, M::IDC_HOMING_MODE);
        m_ctrls[M::IDC_HOMING_MODE] = m_homingMode;
        g2->addWidget(m_homingMode, 1, 1);
    }
    g2->addWidget(Button(M::IDC_HOMING, QString()), 2, 0, 1, 2);
    g2->addWidget(new QLabel(L("回零状态：", "Back to Zero State:"), this), 3, 0);
    g2->addWidget(Label(M::IDC_HOME_STATE), 3, 1);
    if (edition.stepJogs) {
        QPushButton* forward = Button(M::IDC_JOG_FWD, L("长按正向", "long press"));
        forward->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
        forward->setProperty("iconId", 6114);
        QPushButton* reverse = Button(M::IDC_JOG_REV, L("长按反向", "long press"));
        reverse->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowLeft));
        reverse->setProperty("iconId", 6113);
        g2->addWidget(reverse, 4, 0);
        g2->addWidget(forward, 4, 1);
    }
    g2->addWidget(new QLabel(rotary ? QString::fromUtf8("当前位置(°)：")
                                    : L("当前位置(mm)：", "Current position (mm):"),
                             this),
                  5, 0);
    g2->addWidget(Label(M::IDC_POSITION, QStringLiteral("--")), 5, 1);
    left->addWidget(step2);
    // The stretch is the last item of the left column and keeps the groups at the top. A derived
    // window that adds a group has to insert it before this item.
    left->addStretch(1);

    // the measurement picture and step 3
    m_picture = new CPictureCtrl(this);
    SetDlgCtrlID(m_picture, M::IDC_PICTURE);
    m_picture->setMinimumSize(360, 150);
    m_picture->setMaximumHeight(220);
    right->addWidget(m_picture, 1);
    auto* step3 = new QGroupBox(L("Step3 运行", "Step3 Run"), this);
    auto* g3 = new QGridLayout(step3);
    auto* ops = new QHBoxLayout;
    ops->addWidget(Radio(M::IDC_AUTO, L("自动", "Auto")));
    ops->addWidget(Radio(M::IDC_MANUAL, L("手动点位", "Manual Point")));
    g3->addLayout(ops, 0, 0, 1, 4);
    int row = 1;
    // Puts one caption and up to three widgets on the next grid row and advances `row` by
    // reference. The seven calls before the auto box fill rows 1 to 7, so the box lands on row 8
    // and the manual box on row 9.
    auto rowOf = [&](const QString& label, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        g3->addWidget(new QLabel(label, this), row, 0);
        g3->addWidget(a, row, 1);
        if (b)
            g3->addWidget(b, row, 2);
        if (c)
            g3->addWidget(c, row, 3);
        ++row;
    };
    rowOf(L("起止点位：", "Start and end points:"), Edit(M::IDC_START),
          new QLabel(QStringLiteral("-->"), this), Edit(M::IDC_END));
    rowOf(L("间距值：", "Spacing Value:"), Edit(M::IDC_INTERVAL),
          new QLabel(unit + QStringLiteral(" [0, 300]"), this));
    QLineEdit* count = Edit(M::IDC_COUNT);
    // The user cannot type here, but the field stays in kInts, so its text is still parsed back
    // into the plan and has to remain a whole number.
    count->setReadOnly(true);
    rowOf(L("矫正点数：", "Correction points:"), count, new QLabel(QStringLiteral("[2, 2000]"), this));
    rowOf(L("越程距离：", "Leap Distance:"), Edit(M::IDC_OVERRUN),
          new QLabel(unit + QStringLiteral(" [0, 300]"), this));
    rowOf(L("运行速度：", "Running speed:"), Edit(M::IDC_SPEED), new QLabel(speedUnit, this),
          Label(M::IDC_SPEED_RANGE));
    rowOf(L("加减速时间：", "Acc-Dec time:"), Edit(M::IDC_ACC), new QLabel(QStringLiteral("ms"), this),
          Label(M::IDC_ACC_RANGE));
    rowOf(L("等待时间：", "Wait Time:"), Edit(M::IDC_DWELL), new QLabel(QStringLiteral("ms"), this));

    auto* autoBox = new QGroupBox(L("自动", "Auto"), this);
    SetDlgCtrlID(autoBox, M::IDC_AUTO_GROUP);
    m_ctrls[M::IDC_AUTO_GROUP] = autoBox;
    auto* ga = new QGridLayout(autoBox);
    // Adding a widget to a group box's layout makes the box its parent, and Qt lets radio buttons
    // of one parent exclude each other. Auto and Manual belong to step3, Single and Loop to
    // autoBox, so the two choices stay independent.
    ga->addWidget(Radio(M::IDC_SINGLE, L("单次单向", "Single Direction")), 0, 0);
    ga->addWidget(Radio(M::IDC_LOOP, L("循环往复", "Loop")), 0, 1);
    ga->addWidget(Edit(M::IDC_LOOPS), 0, 2);
    ga->addWidget(Label(M::IDC_TIMES, L("次", "times")), 0, 3);
    if (axis == MeasureAxis::Linear && edition.runModeCombo) {
        m_runMode = new QComboBox(this);
        SetDlgCtrlID(m_runMode, M::IDC_RUN_MODE);
        // Filled before currentIndexChanged is connected below, so the jump from -1 to 0 caused by
        // the first item does not reach the controller.
        m_runMode->addItems({QStringLiteral("Line"), QStringLiteral("Ladder")});
        m_ctrls[M::IDC_RUN_MODE] = m_runMode;
        ga->addWidget(m_runMode, 1, 0);
    }
    ga->addWidget(Button(M::IDC_RUN, QString()), 2, 0, 1, 4);
    g3->addWidget(autoBox, row++, 0, 1, 4);
    auto* manualBox = new QGroupBox(L("手动", "MANUAL"), this);
    SetDlgCtrlID(manualBox, M::IDC_MANUAL_GROUP);
    m_ctrls[M::IDC_MANUAL_GROUP] = manualBox;
    auto* gm = new QHBoxLayout(manualBox);
    gm->addWidget(Button(M::IDC_BACK, L("回到起始", "Back to the Beginning")));
    gm->addWidget(Button(M::IDC_PREVIOUS, L("上一个点位", "Previous point")));
    gm->addWidget(Button(M::IDC_NEXT, L("下一个点位", "Next point")));
    g3->addWidget(manualBox, row++, 0, 1, 4);
    rowOf(L("当前运行点位：", "Current Running Point:"), Label(M::IDC_POINT, QStringLiteral("--")));
    auto* note =
        new QLabel(QString::fromUtf8(
                       "注：自动操作时，电机将会自动移动至起始位置；手动操作时，请手动将电机回到起始位置。"),
                   this);
    note->setWordWrap(true);
    g3->addWidget(note, row++, 0, 1, 4);
    right->addWidget(step3);

    // events
    auto act = [this](int id, auto fn, bool takeValues) {
        // The common path of the buttons: take the edits if asked, run the handler, redraw. With
        // an invalid number the handler is skipped and so is Refresh, which leaves the typed text
        // in place for correction. Refresh otherwise rewrites the edits from the plan.
        connect(static_cast<QAbstractButton*>(m_ctrls[id]), &QAbstractButton::clicked, this,
                [this, fn, takeValues] {
                    if (takeValues && !UpdateData(true))
                        return;
                    fn();
                    Refresh();
                });
    };
    act(
        M::IDC_ENABLE,
        [this] {
            // The edits are read on the way to enabling only, which is why this button passes
            // false below: an invalid number must not keep the user from switching the drive off.
            if (m_page->m_bEnabled)
                m_page->Disable();
            else if (UpdateData(true))
                m_page->Enable();
        },
        false);
    act(
        M::IDC_HOMING, [this] { m_page->OnHomingButton(); }, false);
    act(
        M::IDC_HOMING_SETUP, [this] { RunHomingSetup(); }, false);
    act(
        M::IDC_MANUAL, [this] { m_page->OnOperation(true); }, false);
    act(
        M::IDC_AUTO, [this] { m_page->OnOperation(false); }, false);
    act(
        M::IDC_SINGLE, [this] { m_page->OnDirection(true); }, false);
    act(
        M::IDC_LOOP, [this] { m_page->OnDirection(false); }, false);
    act(
        M::IDC_RUN, [this] { m_page->OnRunButton(); }, true);
    act(
        M::IDC_PREVIOUS, [this] { m_page->OnPrevious(); }, true);
    act(
        M::IDC_NEXT, [this] { m_page->OnNext(); }, true);
    act(
        M::IDC_BACK, [this] { m_page->OnBackToStart(); }, true);
    if (ball) {
        act(
            M::IDC_WRITE, [this] { m_page->OnWrite(); }, true);
        // textEdited fires for typing but not for setText, so the writes made by UpdateData(false)
        // do not start this calculation again.
        for (int id : {M::IDC_PITCH, M::IDC_GEAR_N, M::IDC_GEAR_M})
            connect(static_cast<QLineEdit*>(m_ctrls[id]), &QLineEdit::textEdited, this, [this] {
                m_page->m_strPitch = static_cast<QLineEdit*>(m_ctrls[M::IDC_PITCH])->text();
                m_page->m_strGearN = static_cast<QLineEdit*>(m_ctrls[M::IDC_GEAR_N])->text();
                m_page->m_strGearM = static_cast<QLineEdit*>(m_ctrls[M::IDC_GEAR_M])->text();
                if (m_page->OnTransmissionChanged()) {
                    // The lead is shown with two decimals and OnLeadEdited then parses that text:
                    // a computed 3.3333 shows as 3.33, and 3.33 is what the controller keeps. The
                    // explicit call is needed because setText does not emit textEdited.
                    static_cast<QLineEdit*>(m_ctrls[M::IDC_LEAD])
                        ->setText(QString::asprintf("%0.2f", m_page->m_dLead));
                    OnLeadEdited();
                }
            });
        connect(static_cast<QLineEdit*>(m_ctrls[M::IDC_LEAD]), &QLineEdit::textEdited, this,
                [this] { OnLeadEdited(); });
    }
    if (m_homingMode)
        connect(m_homingMode, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Refresh clears and refills this combo. Without the guard, clear() would store -1 in
            // m_nHomingSel just before Refresh uses it to restore the selection.
            if (!m_refreshing)
                m_page->m_nHomingSel = index;
        });
    if (m_runMode)
        connect(m_runMode, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!m_refreshing)
                m_page->m_nRunMode = index;
        });
    // Leaving one of these fields lets the controller recompute what depends on it, see
    // eventFilter. The other edits are read when a button or another field asks for the values.
    for (int id : {M::IDC_START, M::IDC_END, M::IDC_COUNT, M::IDC_INTERVAL, M::IDC_SPEED})
        m_ctrls[id]->installEventFilter(this);

    // OnInitDialog has to come before the picture and Refresh, since both show what the controller
    // holds. An edition without a settings file passes an empty path; otherwise an empty argument
    // is replaced by the file beside the program.
    if (!edition.settingsFile)
        m_page->OnInitDialog(QString());
    else
        m_page->OnInitDialog(settingsFile.isEmpty() ? MeasureSettingsPath(GetExeDirectory()) : settingsFile);
    m_picture->LoadPngResource(m_page->m_nPicture);
    Refresh();
}

// Destroy still reads the edits, so it must run here, before the QDialog base deletes the child
// widgets.
CPrecisionMeasurePage::~CPrecisionMeasurePage()
{
    Destroy();
    DetachReceiver();
}

// Reached from closeEvent and from the destructor; the flag makes the second call do nothing.
void CPrecisionMeasurePage::Destroy()
{
    if (m_destroyed)
        return;
    // Set before the controller stops, so a report or focus change handled during OnDestroy is
    // ignored. The quiet read shows no message: a field with an invalid number keeps its last good
    // value.
    m_destroyed = true;
    UpdateData(true, true); // the plan is saved with what the fields then hold
    m_page->OnDestroy();
}

void CPrecisionMeasurePage::closeEvent(QCloseEvent* event)
{
    Destroy();
    QDialog::closeEvent(event);
}

// Works on a copy of the environment, so clearing `post` silences the settings dialog alone and
// this page keeps its own reports.
void CPrecisionMeasurePage::RunHomingSetup()
{
    MotionEnv env = m_env;
    env.post = nullptr; // edit and write only: no monitor reports
    if (m_edition.homingSetup) {
        m_edition.homingSetup(this, env);
    } else {
        CZeroDlg dlg(this, env);
        dlg.SetSettingsOnly(true);
        dlg.exec();
    }
    // The list is read again once the modal dialog has closed; the Refresh that follows the
    // button's handler then brings the combo into line with it.
    m_page->FillHomingModes();
}

// Runs at each keystroke, so text that is not yet a number, such as an empty field, is passed over
// without a message and the last lead stays in force.
void CPrecisionMeasurePage::OnLeadEdited()
{
    bool ok = false;
    const double lead = static_cast<QLineEdit*>(m_ctrls[M::IDC_LEAD])->text().trimmed().toDouble(&ok);
    if (ok)
        m_page->m_dLead = lead;
    m_page->UpdateSpeedRange();
    // Only the labels are redrawn. A full Refresh would rewrite the edit with two decimals and
    // turn a typed "5" into "5.00" under the cursor.
    RefreshTexts();
}

// Into the controls it cannot fail. From them it goes through all fields even after a bad one:
// with start "0", end "abc" and speed "20", start and speed are stored, end keeps its old value
// and the result is false. Callers that act on the numbers must therefore check the result.
bool CPrecisionMeasurePage::UpdateData(bool fromControls, bool quiet)
{
    CPrecisionMeasure& p = *m_page;
    auto edit = [this](int id) { return static_cast<QLineEdit*>(m_ctrls[id]); };
    if (!fromControls) {
        for (const auto& f : kReals)
            edit(f.id)->setText(RealText(p.m_plan.*f.field));
        for (const auto& f : kInts)
            edit(f.id)->setText(QString::number(p.m_plan.*f.field));
        // count() rather than m_ctrls[...]: on the pages without a lead, operator[] would insert a
        // null pointer that the loops over the map later dereference.
        if (m_ctrls.count(M::IDC_LEAD))
            edit(M::IDC_LEAD)->setText(QString::asprintf("%0.2f", p.m_dLead));
        return true;
    }
    bool all = true;
    for (const auto& f : kReals) {
        bool ok = false;
        const double v = edit(f.id)->text().trimmed().toDouble(&ok);
        if (ok)
            p.m_plan.*f.field = v;
        all = all && ok;
    }
    for (const auto& f : kInts) {
        bool ok = false;
        const int v = edit(f.id)->text().trimmed().toInt(&ok);
        if (ok)
            p.m_plan.*f.field = v;
        all = all && ok;
    }
    if (m_ctrls.count(M::IDC_LEAD)) {
        bool ok = false;
        const double lead = edit(M::IDC_LEAD)->text().trimmed().toDouble(&ok);
        if (ok)
            p.m_dLead = lead;
        all = all && ok;
        // These three are handed over as text, unparsed, so a bad pitch or gear number does not
        // make the result false here.
        p.m_strPitch = edit(M::IDC_PITCH)->text();
        p.m_strGearN = edit(M::IDC_GEAR_N)->text();
        p.m_strGearM = edit(M::IDC_GEAR_M)->text();
    }
    if (m_runMode)
        p.m_nRunMode = m_runMode->currentIndex();
    // The choices are taken even when a number was invalid. An empty combo gives index -1.
    p.m_bAuto = static_cast<QRadioButton*>(m_ctrls[M::IDC_AUTO])->isChecked();
    p.m_bSingle = static_cast<QRadioButton*>(m_ctrls[M::IDC_SINGLE])->isChecked();
    if (m_homingMode)
        p.m_nHomingSel = m_homingMode->currentIndex();
    if (!all && !quiet)
        platform::MessageBox(this, m_page->Axis() == MeasureAxis::BallScrew
                                       ? Tr("请输入一个数字。", "Please enter a number.")
                                       : QString::fromUtf8("请输入一个数字。"));
    return all;
}

// Touches neither the edits nor the enabled states, so it can follow frequent position reports
// without disturbing what the user types.
void CPrecisionMeasurePage::RefreshTexts()
{
    CPrecisionMeasure& p = *m_page;
    static_cast<QLabel*>(m_ctrls[M::IDC_POSITION])->setText(p.m_strPosition);
    static_cast<QLabel*>(m_ctrls[M::IDC_POINT])->setText(p.m_strPoint);
    static_cast<QLabel*>(m_ctrls[M::IDC_SPEED_RANGE])->setText(p.m_strSpeedRange);
    static_cast<QLabel*>(m_ctrls[M::IDC_ACC_RANGE])->setText(p.m_strAccRange);
    auto* lamp = static_cast<QLabel*>(m_ctrls[M::IDC_HOME_STATE]);
    // The property remembers the icon last drawn, so the pixmap is rebuilt only on a change.
    // Before the first drawing it is unset and reads as 0.
    if (lamp->property("iconId").toInt() != p.m_nHomeIcon) {
        lamp->setProperty("iconId", p.m_nHomeIcon);
        lamp->setPixmap(PrecisionLamp(p.m_nHomeIcon == M::kIconHomed));
    }
}

// Button texts come from the controller's text numbers: the enable button shows 6278 while enabled
// and 6284 otherwise.
void CPrecisionMeasurePage::RefreshButtons()
{
    CPrecisionMeasure& p = *m_page;
    auto* enable = static_cast<QPushButton*>(m_ctrls[M::IDC_ENABLE]);
    SetEnableButtonLook(enable, p.m_bEnabled);
    enable->setText(p.Text(p.m_bEnabled ? 6278 : 6284));
    static_cast<QPushButton*>(m_ctrls[M::IDC_HOMING])->setText(p.Text(p.m_nHomingText));
    static_cast<QPushButton*>(m_ctrls[M::IDC_RUN])->setText(p.Text(p.m_nRunText));
}

// Rewrites the whole window from the controller, edits included, so values typed but not yet taken
// are replaced. Call it after UpdateData(true), or where losing them does not matter.
void CPrecisionMeasurePage::Refresh()
{
    CPrecisionMeasure& p = *m_page;
    m_refreshing = true;
    UpdateData(false);
    if (m_homingMode) {
        QStringList modes;
        for (int m : p.m_homingModes)
            modes.append(QString::number(m));
        QStringList now;
        for (int i = 0; i < m_homingMode->count(); ++i)
            now.append(m_homingMode->itemText(i));
        // The combo is rebuilt only when the list differs, for example {1, 2} against {1, 2, 35}.
        // The selection is set in either case, because the controller may have changed it alone.
        if (now != modes) {
            m_homingMode->clear();
            for (int m : p.m_homingModes)
                m_homingMode->addItem(QString::number(m), m);
        }
        m_homingMode->setCurrentIndex(p.m_nHomingSel);
    }
    // Both buttons of a pair are set because Qt ignores setChecked(false) on the checked one of an
    // exclusive pair: going to manual, it is the call on IDC_MANUAL that unchecks IDC_AUTO.
    // setChecked emits no clicked, so the handlers stay quiet.
    static_cast<QRadioButton*>(m_ctrls[M::IDC_AUTO])->setChecked(p.m_bAuto);
    static_cast<QRadioButton*>(m_ctrls[M::IDC_MANUAL])->setChecked(!p.m_bAuto);
    static_cast<QRadioButton*>(m_ctrls[M::IDC_SINGLE])->setChecked(p.m_bSingle);
    static_cast<QRadioButton*>(m_ctrls[M::IDC_LOOP])->setChecked(!p.m_bSingle);
    if (m_runMode)
        m_runMode->setCurrentIndex(p.m_nRunMode);
    m_refreshing = false;
    for (auto& [id, w] : m_ctrls) {
        w->setEnabled(p.IsCtrlEnabled(id));
        w->setVisible(p.IsCtrlShown(id));
    }
    RefreshButtons();
    RefreshTexts();
}

// Only FocusOut of the watched fields is acted on, and the event goes on to the base in every
// case, so the edits keep their normal focus behaviour.
bool CPrecisionMeasurePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !m_destroyed && UpdateData(true)) {
        // Leaving the speed renews the acceleration range. For the other fields the controller is
        // told whether it was the spacing that was left, and the values it settled on are then
        // written back to the edits.
        if (watched == m_ctrls[M::IDC_SPEED])
            m_page->UpdateAccRange();
        else
            m_page->OnPlanFieldLeft(watched == m_ctrls[M::IDC_INTERVAL]);
        UpdateData(false);
        RefreshTexts();
    }
    return QDialog::eventFilter(watched, event);
}

// State, position and segment reports change labels only and return at once. The three results
// that break out of the switch can change what is allowed, so the enabled states and button texts
// are renewed after it.
LRESULT CPrecisionMeasurePage::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_destroyed)
        return 0;
    switch (msg) {
    case WM_PM_HOME_STATE:
        m_page->OnHomeState(wParam);
        RefreshTexts();
        return 0;
    case WM_PM_POSITION:
        m_page->OnPosition(wParam, lParam);
        RefreshTexts();
        return 0;
    // One handler serves both ends of a segment; the flag is true for the arrival and false for
    // the start.
    case WM_PM_SEGMENT_START:
    case WM_PM_SEGMENT_ARRIVED:
        m_page->OnSegment(msg == WM_PM_SEGMENT_ARRIVED, wParam, lParam);
        RefreshTexts();
        return 0;
    case WM_PM_STEP_DONE:
        m_page->OnStepDone(wParam);
        break;
    case WM_PM_WORKER_STOPPED:
        m_page->OnWorkerStopped(wParam);
        break;
    case WM_PM_HOMING_RESULT:
        m_page->OnHomingResult(wParam);
        break;
    // The low word is the control's id and the high word its notification code, as in a Win32
    // WM_COMMAND.
    case platform::WM_COMMAND:
        m_page->OnJogCommand(platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 0;
    default:
        return 0;
    }
    // keep what the user is typing: only the controls' states follow
    m_refreshing = true;
    for (auto& [id, w] : m_ctrls)
        w->setEnabled(m_page->IsCtrlEnabled(id));
    m_refreshing = false;
    RefreshButtons();
    RefreshTexts();
    return 0;
}

} // namespace kovalin
