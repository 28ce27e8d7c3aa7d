/*
 * Builds the tuning page and connects its controls to CGantryTune, which does the reading, writing
 * and range checks. OnInitDialog creates the widgets, registers them by control id through Keep,
 * and only then sets the start-up state, because the mode switch looks its controls up by id.
 * Button handlers turn the edit texts into numbers, call the tuning object and show its members
 * again. The list displays a model that lives inside the tuning object, so OnDestroy separates the
 * two before that object goes away.
 */
#include "gantry/kovalin/GantryTuneSettingChildDlg.h"

#include "gantry/kovalin/GantryListCtrl.h"
#include "gantry/kovalin/GantryPositionJogDlg.h"
#include "motion/kovalin/MotionKit.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kovalin {

namespace {
// The controls ApplyMode shows in expert mode. It uses the result of Control without a null test,
// so each id here and in the two tables below has to be registered through Keep before its first
// call.
const int kExpertIds[] = {
    CGantryTuneSettingChildDlg::IDC_READ,        CGantryTuneSettingChildDlg::IDC_WRITE_MASTER,
    CGantryTuneSettingChildDlg::IDC_WRITE_SLAVE, CGantryTuneSettingChildDlg::IDC_GROUP,
    CGantryTuneSettingChildDlg::IDC_SELECT_ALL,  CGantryTuneSettingChildDlg::IDC_COUPLED,
    CGantryTuneSettingChildDlg::IDC_LIST};
const int kEasyIds[] = {
    CGantryTuneSettingChildDlg::IDC_LEVEL_GROUP, CGantryTuneSettingChildDlg::IDC_LEVEL_DOWN,
    CGantryTuneSettingChildDlg::IDC_LEVEL_UP,    CGantryTuneSettingChildDlg::IDC_LEVEL,
    CGantryTuneSettingChildDlg::IDC_LEVEL_SET,   CGantryTuneSettingChildDlg::IDC_SLIDER};
// Kept apart from the easy mode table because ApplyMode touches these controls only for the older
// family; on V1 they stay visible in both modes.
const int kGainIds[] = {
    CGantryTuneSettingChildDlg::IDC_GAIN_LABEL, CGantryTuneSettingChildDlg::IDC_DIFF_LABEL,
    CGantryTuneSettingChildDlg::IDC_GAIN,       CGantryTuneSettingChildDlg::IDC_DIFF,
    CGantryTuneSettingChildDlg::IDC_GAIN_UNIT,  CGantryTuneSettingChildDlg::IDC_DIFF_UNIT,
    CGantryTuneSettingChildDlg::IDC_GAINS_READ, CGantryTuneSettingChildDlg::IDC_GAINS_WRITE};
} // namespace

// The tuning object is created here, before there are any widgets, so its groups are ready when
// OnInitDialog fills the chooser.
CGantryTuneSettingChildDlg::CGantryTuneSettingChildDlg(QWidget* parent, CGantryWizard& wizard)
    : TCard(parent), m_wizard(wizard), m_tune(std::make_unique<CGantryTune>(wizard))
{
}

CGantryTuneSettingChildDlg::~CGantryTuneSettingChildDlg()
{
    // Called from this destructor because m_tune and this class's overrides no longer exist once
    // the base destructor runs.
    DestroyWindow();
}

UINT CGantryTuneSettingChildDlg::TemplateId() const
{
    return m_wizard.Family().v1 ? 6911 : 6890;
}

// Gives nullptr for an id that was never registered.
QWidget* CGantryTuneSettingChildDlg::Control(int id) const
{
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

// Returns the widget so that a call can be nested in addWidget. The map does not own it, and
// registering an id a second time replaces the earlier entry.
QWidget* CGantryTuneSettingChildDlg::Keep(QWidget* w, int id)
{
    SetDlgCtrlID(w, id);
    m_ctrls[id] = w;
    return w;
}

BOOL CGantryTuneSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    // Buttons start as children of the page; adding one to the layout of a group box makes it a
    // child of that box.
    const auto button = [this](int id, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        Keep(b, id);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* layout = new QVBoxLayout(this);

    // Mode and trial run.
    auto* top = new QHBoxLayout;
    // Radio buttons exclude each other among siblings of one parent. The separate boxes for mode
    // and command source keep the two choices independent, so picking the PLC does not undo expert
    // mode.
    auto* modeBox = new QGroupBox(Tr("龙门调试", "Gantry Commissioning"), this);
    auto* modeLayout = new QHBoxLayout(modeBox);
    auto* easy = new QRadioButton(Tr("简易模式", "Easy Mode"), modeBox);
    auto* expert = new QRadioButton(Tr("专家模式", "Expert Mode"), modeBox);
    Keep(easy, IDC_EASY);
    Keep(expert, IDC_EXPERT);
    modeLayout->addWidget(easy);
    modeLayout->addWidget(expert);
    top->addWidget(modeBox);
    auto* trialBox = new QGroupBox(Tr("龙门试运行", "Gantry Trial"), this);
    auto* trialLayout = new QHBoxLayout(trialBox);
    auto* local = new QRadioButton(Tr("本地指令", "Local Commands"), trialBox);
    auto* plc = new QRadioButton(Tr("上位机指令", "PLC"), trialBox);
    Keep(local, IDC_LOCAL);
    Keep(plc, IDC_PLC);
    trialLayout->addWidget(local);
    trialLayout->addWidget(plc);
    QPushButton* run = button(IDC_TRIAL_RUN, Tr("轨迹运行", "Gantry Jog"), [this] { OnTrialRun(); });
    trialLayout->addWidget(run);
    top->addWidget(trialBox);
    top->addStretch(1);
    layout->addLayout(top);

    // Expert: group chooser and the list.
    auto* chooserRow = new QHBoxLayout;
    m_group = new QComboBox(this);
    Keep(m_group, IDC_GROUP);
    // Filled before its signal is connected, so the index change that the first entries cause
    // reaches no handler.
    m_group->addItems(m_tune->ChooserEntries());
    chooserRow->addWidget(m_group);
    auto* coupled = new QCheckBox(Tr("主从耦合编辑", "Master-Slave Editing"), this);
    Keep(coupled, IDC_COUPLED);
    chooserRow->addWidget(coupled);
    auto* selectAll = new QCheckBox(Tr("全选", "Select All"), this);
    Keep(selectAll, IDC_SELECT_ALL);
    chooserRow->addWidget(selectAll);
    chooserRow->addStretch(1);
    chooserRow->addWidget(
        button(IDC_READ, Tr("读取勾选项(主从)", "Read (Master-Slave)"), [this] { m_tune->ReadChecked(); }));
    chooserRow->addWidget(button(IDC_WRITE_MASTER, Tr("写入勾选项（主）", "Write (Main)"),
                                 [this] { m_tune->WriteChecked(true); }));
    chooserRow->addWidget(button(IDC_WRITE_SLAVE, Tr("写入勾选项（从）", "Write (Slave)"),
                                 [this] { m_tune->WriteChecked(false); }));
    layout->addLayout(chooserRow);

    m_list = new CGantryListCtrl(this);
    Keep(m_list, IDC_LIST);
    m_list->m_pCodes = m_wizard.Axes().MasterEnv().codes;
    // Accepted cell edits go to the tuning object through this raw pointer, which OnDestroy
    // resets.
    m_list->m_pOwner = m_tune.get();
    // The model is set before the widths below, since a header without a model has no columns to
    // resize.
    m_list->setModel(m_tune->Model());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    static const int widths[CGantryParamListModel::ColCount] = {25, 60, 150, 90, 90, 80};
    for (int c = 0; c < CGantryParamListModel::ColCount; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);

    // Easy: the response level.
    auto* levelBox = new QGroupBox(Tr("响应等级设定", "Response Level Setting"), this);
    Keep(levelBox, IDC_LEVEL_GROUP);
    auto* levelLayout = new QGridLayout(levelBox);
    m_level = new QLineEdit(levelBox);
    Keep(m_level, IDC_LEVEL);
    // The two step buttons count from m_nLevel and not from the typed text: with 25 typed over a
    // level of 10, "+" shows 11. They send nothing; the setting button does.
    levelLayout->addWidget(button(IDC_LEVEL_DOWN, QStringLiteral("-"),
                                  [this] {
                                      m_tune->LevelDown();
                                      ShowLevel();
                                  }),
                           0, 0);
    levelLayout->addWidget(m_level, 0, 1);
    levelLayout->addWidget(button(IDC_LEVEL_UP, QStringLiteral("+"),
                                  [this] {
                                      m_tune->LevelUp();
                                      ShowLevel();
                                  }),
                           0, 2);
    levelLayout->addWidget(button(IDC_LEVEL_SET, Tr("设定", "Setting"), [this] { OnLevelSet(); }), 0, 3);
    m_slider = new QSlider(Qt::Horizontal, levelBox);
    Keep(m_slider, IDC_SLIDER);
    m_slider->setRange(0, CGantryTune::kMaxLevel);
    m_slider->setTickPosition(QSlider::TicksBelow);
    // A tick at each fourth level divides the range 0 to 40 into ten parts.
    m_slider->setTickInterval(4);
    m_slider->setEnabled(false); // it only shows the level
    levelLayout->addWidget(m_slider, 1, 0, 1, 4);
    layout->addWidget(levelBox);

    // The sync gains.
    auto* gains = new QGridLayout;
    gains->addWidget(Keep(new QLabel(Tr("同步位置增益", "Synchronized Position Gain"), this), IDC_GAIN_LABEL),
                     0, 0);
    m_gain = new QLineEdit(this);
    gains->addWidget(Keep(m_gain, IDC_GAIN), 0, 1);
    gains->addWidget(Keep(new QLabel(QStringLiteral("Hz[0.00,655.35]"), this), IDC_GAIN_UNIT), 0, 2);
    gains->addWidget(
        Keep(new QLabel(Tr("同步位置微分", "Synchronous Position Differentiation"), this), IDC_DIFF_LABEL), 1,
        0);
    m_diff = new QLineEdit(this);
    gains->addWidget(Keep(m_diff, IDC_DIFF), 1, 1);
    gains->addWidget(Keep(new QLabel(QStringLiteral("Hz[0.00,655.35]"), this), IDC_DIFF_UNIT), 1, 2);
    gains->addWidget(button(IDC_GAINS_READ, Tr("读取", "read"), [this] { OnGainsRead(); }), 0, 3);
    gains->addWidget(button(IDC_GAINS_WRITE, Tr("写入", "write"), [this] { OnGainsWrite(); }), 1, 3);
    gains->setColumnStretch(4, 1);
    layout->addLayout(gains);

    // Start-up: "ALL", local commands, coupled editing, easy mode, level 10.
    connect(m_group, &QComboBox::currentIndexChanged, this, [this](int index) { m_tune->ShowGroup(index); });
    m_group->setCurrentIndex(0);
    // Filling the chooser has already made entry 0 current, so setCurrentIndex(0) changes nothing
    // and emits no signal. Without this direct call the list would start empty.
    m_tune->ShowGroup(m_group->currentIndex());
    // Connected before the box is checked, so that the check mark and m_bCoupled agree from the
    // start.
    connect(coupled, &QCheckBox::toggled, this, [this](bool on) { m_tune->m_bCoupled = on; });
    coupled->setChecked(true);
    // Uses clicked and not toggled, so only a user's action changes the check marks of the rows.
    connect(selectAll, &QCheckBox::clicked, this, [this](bool on) { m_tune->SelectAll(on); });
    // The trial run button follows the local command choice and is disabled while the PLC is
    // selected.
    connect(local, &QRadioButton::toggled, run, &QPushButton::setEnabled);
    local->setChecked(true);
    // One connection covers both directions, because choosing expert mode unchecks the easy button
    // and that toggles it as well.
    connect(easy, &QRadioButton::toggled, this, [this] { ApplyMode(); });
    easy->setChecked(true);
    ApplyMode();
    ShowLevel();
    ShowGains();
    return TRUE;
}

// Sets the visibility of the control tables from the easy button alone, which is why it can be
// called at any time after the controls exist.
void CGantryTuneSettingChildDlg::ApplyMode()
{
    const bool easy = static_cast<QRadioButton*>(Control(IDC_EASY))->isChecked();
    for (int id : kExpertIds)
        Control(id)->setVisible(!easy);
    for (int id : kEasyIds)
        Control(id)->setVisible(easy);
    if (!m_wizard.Family().v1)
        for (int id : kGainIds)
            Control(id)->setVisible(easy);
}

void CGantryTuneSettingChildDlg::ShowLevel()
{
    m_level->setText(QString::number(m_tune->m_nLevel));
    m_slider->setValue(m_tune->m_nLevel);
}

void CGantryTuneSettingChildDlg::ShowGains()
{
    // The C locale gives a decimal point whatever the system's language. Up to ten significant
    // digits are shown without trailing zeros, so 12.5 appears as 12.5 and 655.35 as 655.35.
    m_gain->setText(QLocale::c().toString(m_tune->m_dGain, 'g', 10));
    m_diff->setText(QLocale::c().toString(m_tune->m_dDifferentiation, 'g', 10));
}

void CGantryTuneSettingChildDlg::OnLevelSet()
{
    int level = 0;
    if (!TakeIntegerText(this, m_level->text(), level))
        return;
    m_tune->SetLevel(level);
    // Follows the member and not the typed number. A typed 50 is refused and the slider stays at
    // the old level, while 25 moves it to 25 even if the drives did not take it, since SetLevel
    // stores the level first.
    m_slider->setValue(m_tune->m_nLevel);
}

void CGantryTuneSettingChildDlg::OnGainsRead()
{
    // After a failed read the edits keep their text, although the gain member may already be new.
    if (m_tune->ReadGains())
        ShowGains();
}

void CGantryTuneSettingChildDlg::OnGainsWrite()
{
    double gain = 0, diff = 0;
    // The second text is not examined once the first has been refused, and nothing is written
    // unless both are numbers.
    if (!TakeNumberText(this, m_gain->text(), gain) || !TakeNumberText(this, m_diff->text(), diff))
        return;
    m_tune->WriteGains(gain, diff);
}

void CGantryTuneSettingChildDlg::OnTrialRun()
{
    // Hands on the wizard's callback, so the jog window can send the user to the identification
    // step, and the pointer OnDestroy later uses to delete that window.
    ShowGantryJogWindow(this, m_wizard, m_pStepChange, m_jog);
}

void CGantryTuneSettingChildDlg::OnDestroy()
{
    // The guarded pointer is null if the window was never opened or is already gone, and deleting
    // null does nothing.
    delete m_jog.data();
    // The list is a Qt child, deleted by the base class only after m_tune and the model in it have
    // been destroyed. Both pointers are therefore cut here; m_list is still null if OnInitDialog
    // never got as far as creating it.
    if (m_list) {
        m_list->m_pOwner = nullptr;
        m_list->setModel(nullptr);
    }
    // Drops the borrowed rows; the items themselves stay with the groups until the tuning object
    // is destroyed.
    m_tune->Shown().Clear();
}

} // namespace kovalin
