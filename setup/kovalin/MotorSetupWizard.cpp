/*
 * Supplies the pages of the motor wizard and the dialog that hosts them, with one set for linear
 * and one for rotary motors. The motor data and overload pages only hand texts and descriptions to
 * shared base classes, while the feedback page builds its own widgets. There, user input goes
 * straight into the page model and ShowModel copies the model back into the widgets. The
 * connections use signals that Qt emits for user actions only, so a refresh does not feed back
 * into the model.
 */
#include "setup/kovalin/MotorSetupWizard.h"

#include "params/kovalin/ParamByCode.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kovalin {

using setup::ShowText;

namespace {

// Builds the texts of an overload page; `linear` picks the names of the presets. Rotary motors
// have two named presets, so slot 2 keeps its default there and "Custom" stays at index 3 for both
// kinds.
setup::OverloadPageDesc OverloadDesc(int templateId, bool linear)
{
    setup::OverloadPageDesc d;
    d.templateId = templateId;
    d.frame = Tr("过载保护设定", "Overload Protection Settings");
    d.gain = Tr("过载保护增益：", "Overload Protection Gain:");
    d.multiple = Tr("电机过载电流压缩倍数：", "Motor Overload Current Compression Multiple:");
    d.note = QString::fromUtf8(
        "注：若电机过载能力较弱，请根据实际情况降低上述两个系数。过载保护系数越小，则驱动器过载保护"
        "报警越灵敏");
    if (linear) {
        d.presets[0] = Tr("平板型", "Tablet");
        d.presets[1] = Tr("U型", "U-shaped");
        d.presets[2] = Tr("桶型", "Barrel");
    } else {
        d.presets[0] = Tr("内转子", "Internal Rotor");
        d.presets[1] = Tr("外转子", "External Rotor");
    }
    d.presets[3] = Tr("自定义", "Custom");
    return d;
}

// Brings a combo box in line with a list and a selection without announcing it as a change.
void Fill(QComboBox* combo, const QStringList& entries, int selection)
{
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from listeners until the function returns.
    const QSignalBlocker block(combo);
    QStringList now;
    for (int i = 0; i < combo->count(); ++i)
        now << combo->itemText(i);
    // The entries are replaced only when their texts differ, so a refresh with the same list
    // merely sets the index.
    if (now != entries) {
        combo->clear();
        combo->addItems(entries);
    }
    // An index past the end shows no selection: with two entries, 1 selects the second and 2
    // becomes -1. A negative index passes through and also clears the selection.
    combo->setCurrentIndex(selection < entries.size() ? selection : -1);
}

} // namespace

CDDLMotorParamSettingDlg::CDDLMotorParamSettingDlg(MotionEnv env)
    : CMotorDataPage(std::move(env), MotorWizardTexts(), LinearMotorDataDesc())
{
}

CDDRMotorParamSettingDlg::CDDRMotorParamSettingDlg(MotionEnv env)
    : CMotorDataPage(std::move(env), MotorWizardTexts(), RotaryMotorDataDesc())
{
}

CDDLOverloadSettingChildDlg::CDDLOverloadSettingChildDlg(MotionEnv env)
    : COverloadPage(std::move(env), MotorWizardTexts(), OverloadDesc(IDD, true))
{
}

CDDROverloadSettingChildDlg::CDDROverloadSettingChildDlg(MotionEnv env)
    : COverloadPage(std::move(env), MotorWizardTexts(), OverloadDesc(IDD, false))
{
}

// ---- feedback ----

CDDFeedbackPage::CDDFeedbackPage(MotionEnv env, bool rotary)
    : CBaseDialog(std::make_unique<CDDFeedbackPageModel>(std::move(env), MotorWizardTexts(), rotary))
{
    // `env` has been moved into the model by now, so the owner has to be set on the model's own
    // environment.
    Model().Env().owner = this;
}

// Creates the widgets and wires them to the model, but shows no model state; that is left to
// ShowModel. The signal and temperature boxes stay empty here because ShowModel fills them from
// the model's lists.
void CDDFeedbackPage::BuildControls()
{
    CDDFeedbackPageModel& m = Model();
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(Tr("反馈参数配置", "Feedback Parameter Configuration"), this);
    auto* grid = new QGridLayout(frame);
    const auto combo = [&](int id) {
        auto* c = new QComboBox(frame);
        SetDlgCtrlID(c, id);
        return c;
    };
    // Makes a label with the range text of the parameter `code`, looked up through the
    // environment's code resolver.
    const auto range = [&](int id, const char* code) {
        auto* label = new QLabel(ParamRangeTextByCode(m.Env().codes, QString::fromLatin1(code)), frame);
        SetDlgCtrlID(label, id);
        return label;
    };
    m_type = combo(IDC_TYPE);
    // The row order is the value passed on: picking "Absolute" calls ChooseType(1).
    m_type->addItems({Tr("增量式", "Incremental"), Tr("绝对式", "Absolute")});
    m_signal = combo(IDC_SIGNAL);
    m_bits = combo(IDC_BITS);
    // Filled once; ShowModel only moves the selection, so the model's bit index must follow the
    // order of BitCounts().
    for (const BitCount& b : m.BitCounts())
        m_bits->addItem(b.text, b.data);
    grid->addWidget(new QLabel(Tr("位置反馈类型", "Positional Feedback Type"), frame), 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(new QLabel(Tr("信号类型", "Signal Type"), frame), 1, 0);
    grid->addWidget(m_signal, 1, 1);
    grid->addWidget(m_bits, 1, 2);
    m_resolution = new QLineEdit(frame);
    // The next free grid row. A linear page uses row 2 for the resolution, 3 for the scale type, 4
    // for the pitch and 5 for the temperature sensor; each `row++` sits in the last widget call of
    // its row.
    int row = 2;
    // A rotary page creates only the resolution edit, so the scale, pitch and temperature pointers
    // remain null.
    if (m.Rotary()) {
        SetDlgCtrlID(m_resolution, IDC_ENCODER_RESOLUTION);
        grid->addWidget(new QLabel(Tr("编码器分辨率", "Encoder Resolution"), frame), row, 0);
        grid->addWidget(m_resolution, row, 1);
        grid->addWidget(range(6759, "P0105"), row, 2);
    } else {
        SetDlgCtrlID(m_resolution, IDC_SCALE_RESOLUTION);
        grid->addWidget(new QLabel(Tr("栅尺分辨率", "Scale Resolution"), frame), row, 0);
        grid->addWidget(m_resolution, row, 1);
        grid->addWidget(range(6552, "P0030"), row++, 2);
        m_optical = new QRadioButton(Tr("光栅", "Raster"), frame);
        SetDlgCtrlID(m_optical, IDC_OPTICAL);
        m_magnetic = new QRadioButton(Tr("磁栅", "Magnetic Gate"), frame);
        SetDlgCtrlID(m_magnetic, IDC_MAGNETIC);
        auto* scale = new QButtonGroup(this);
        scale->addButton(m_optical);
        scale->addButton(m_magnetic);
        grid->addWidget(m_optical, row, 0);
        grid->addWidget(m_magnetic, row++, 1);
        m_pitch = new QLineEdit(frame);
        SetDlgCtrlID(m_pitch, IDC_PITCH);
        grid->addWidget(new QLabel(Tr("磁栅栅距", "Grid Spacing"), frame), row, 0);
        grid->addWidget(m_pitch, row, 1);
        grid->addWidget(range(6568, "P0124"), row++, 2);
        m_temperatureCaption = new QLabel(Tr("电机温度传感器", "Motor Temperature Sensors,"), frame);
        SetDlgCtrlID(m_temperatureCaption, IDC_TEMPERATURE_CAPTION);
        m_temperature = combo(IDC_TEMPERATURE);
        grid->addWidget(m_temperatureCaption, row, 0);
        grid->addWidget(m_temperature, row, 1);
        // `clicked` is not emitted by setChecked, so ShowModel can set the radio buttons without
        // calling ChooseMagnetic again.
        connect(m_optical, &QRadioButton::clicked, this, [this] { Model().ChooseMagnetic(false); });
        connect(m_magnetic, &QRadioButton::clicked, this, [this] { Model().ChooseMagnetic(true); });
        connect(m_pitch, &QLineEdit::textEdited, this, [this](const QString& t) { Model().m_strPitch = t; });
        connect(m_temperature, &QComboBox::activated, this, [this](int i) { Model().ChooseTemperature(i); });
    }
    layout->addWidget(frame);
    layout->addStretch();
    connect(m_type, &QComboBox::activated, this, [this](int i) { Model().ChooseType(i); });
    connect(m_signal, &QComboBox::activated, this, [this](int i) { Model().ChooseSignal(i); });
    connect(m_bits, &QComboBox::activated, this, [this](int i) { Model().ChooseBits(i); });
    // The text is stored as typed, with no conversion or range check at this point.
    connect(m_resolution, &QLineEdit::textEdited, this,
            [this](const QString& t) { Model().m_strResolution = t; });
}

// Copies the model's state into the widgets. BuildControls must have run first, since the pointers
// are used without a check.
void CDDFeedbackPage::ShowModel()
{
    CDDFeedbackPageModel& m = Model();
    {
        const QSignalBlocker block(m_type);
        m_type->setCurrentIndex(m.m_choice.type);
    }
    // The signal list is passed along with the index because the model may hold other entries than
    // the box shows.
    Fill(m_signal, m.m_signals, m.m_choice.signal);
    {
        const QSignalBlocker block(m_bits);
        m_bits->setCurrentIndex(m.m_choice.bits);
    }
    m_bits->setVisible(m.m_bBitsShown);
    ShowText(m_resolution, m.m_strResolution);
    // The widgets below exist on the linear page only; going on for a rotary motor would
    // dereference null pointers.
    if (m.Rotary())
        return;
    m_optical->setChecked(!m.m_bMagnetic);
    m_magnetic->setChecked(m.m_bMagnetic);
    ShowText(m_pitch, m.m_strPitch);
    // The pitch applies to a magnetic scale only; with an optical one the edit keeps its text but
    // is disabled.
    m_pitch->setEnabled(m.m_bMagnetic);
    m_temperature->setVisible(m.m_bHasTemperature);
    m_temperatureCaption->setVisible(m.m_bHasTemperature);
    Fill(m_temperature, m.m_temperatures, m.m_nTemperature);
}

// ---- host ----

CMotorSetupWizardDialog::CMotorSetupWizardDialog(MotionEnv env, QWidget* parent)
    : CMotorWizardDialog(
          std::move(env),
          setup::WizardHostTexts{Tr("电机安装", "Motor Mounting"),
                                 Tr("上一步", "Pre"),
                                 LoadResString(38703),
                                 {LoadResString(38700), LoadResString(38701), LoadResString(38702)}},
          parent)
{
}

// Adds the three pages in the order motor data, feedback, overload, each under its own template
// number. Every page takes the environment by value, so the owner a feedback page sets does not
// reach the others.
void CMotorSetupWizardDialog::CreatePages()
{
    if (Env().ddrMotor) {
        AddPage(new CDDRMotorParamSettingDlg(Env()), CDDRMotorParamSettingDlg::IDD);
        AddPage(new CDDRFeedBackSettingDlg(Env()), CDDRFeedBackSettingDlg::IDD);
        AddPage(new CDDROverloadSettingChildDlg(Env()), CDDROverloadSettingChildDlg::IDD);
    } else {
        AddPage(new CDDLMotorParamSettingDlg(Env()), CDDLMotorParamSettingDlg::IDD);
        AddPage(new CDDLFeedBackSettingDlg(Env()), CDDLFeedBackSettingDlg::IDD);
        AddPage(new CDDLOverloadSettingChildDlg(Env()), CDDLOverloadSettingChildDlg::IDD);
    }
}

} // namespace kovalin
