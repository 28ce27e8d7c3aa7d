/*
 * Builds the fixed descriptions of the two motor data pages and runs the model behind the feedback
 * page. The descriptions are plain tables: a list of fields, plus lists that refer to those fields
 * by position. The feedback model holds a type, signal and bit-count choice, which Init fills from
 * the drive through Decode and the Choose methods change afterwards. The feedback code is not
 * stored but composed from that choice whenever it is needed. OnWizardNext checks the entries
 * before the page is left, and Collect puts them into the wizard's map of values by parameter
 * code.
 */
#include "setup/kovalin/MotorSetupPages.h"

#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

using setup::FieldCode;
using setup::MotorDataDesc;
using setup::MotorField;
using setup::ParseFieldNumber;

setup::WizardTexts MotorWizardTexts()
{
    setup::WizardTexts t;
    t.next = LoadResString(38703);
    t.done = LoadResString(38704);
    t.notANumber = Tr("请输入一个数字。", "Please enter a number.");
    t.notAnInteger = Tr("请输入一个整数。", "Please enter an integer.");
    t.startFailed = LoadResString(6277);
    return t;
}

namespace {

// The text is picked by Tr at the moment of the call. lineDecimals is passed for the line
// resistance and line inductance fields and stays -1 for the others.
MotorField Field(int edit, int range, const char* code, const char* zh, const char* en, int lineDecimals = -1)
{
    return MotorField{edit, range, QString::fromLatin1(code), Tr(zh, en), lineDecimals};
}

// `field` is a position in the fields list of the same description, so inserting or moving a field
// means renumbering its entries here. `halve` marks a field that shows a line value while the
// parameter holds half of it, as the page's note says: a line resistance of 3 belongs to a P0022
// of 1.5.
FieldCode Code(const char* code, int field, bool halve = false, bool unlessPhaseUnknown = false)
{
    return FieldCode{QString::fromLatin1(code), field, halve, unlessPhaseUnknown};
}

MotorDataDesc CommonDesc()
{
    MotorDataDesc d;
    d.frame = Tr("电机参数配置", "Motor Parameter Configuration");
    d.phaseUnknown = Tr("相电阻\\相电感未知", "Phase Resistance  Phase Inductance Unknown");
    d.warning =
        Tr("初次安装， 请务必按照本向导正确设置相关电机参数，否则会导致飞车等故障。",
           "For the first installation, please be sure to follow this wizard to set the relevant motor "
           "parameters correctly, otherwise it will cause failures such as flying cars.");
    d.note = Tr("注：线电阻 = 2 * P0022; 线电感 = 2 * P0023 = 2 * P0024",
                "Note: Line Resistance = 2 * P0022; Line inductance = 2 * P0023 = 2 * P0024");
    return d;
}

} // namespace

const MotorDataDesc& LinearMotorDataDesc()
{
    // The lambda runs once, on the first call. Later calls return the same object, so references
    // to it stay valid and its texts are those chosen at that first call.
    static const MotorDataDesc desc = [] {
        MotorDataDesc d = CommonDesc();
        d.templateId = 6052;
        d.identifyCaption = Tr("自动辨识电感\\电阻", "Automatic Inductance & Resistance Recognition");
        d.fields = {
            Field(6485, 6760, "P0011", "连续电流", "Continuous Current"),
            Field(6487, 6762, "P0013", "连续推力", "Continuous Thrust"),
            Field(6489, 6761, "P0015", "峰值电流", "Peak Current"),
            Field(6491, 6763, "P0018", "最大速度", "Maximum Speed"),
            Field(6498, 6769, "P0017", "额定速度", "Rated Speed"),
            Field(6505, 6771, "P0025", "反电势常数", "Back EMF Constant"),
            Field(6493, 6764, "P0019", "动子质量", "Mover Mass"),
            Field(6495, 6766, "P0022", "相间电阻(线电阻)", "Phase-to-Phase Resistance (Line Resistance)", 3),
            Field(6497, 6767, "P0023", "相间电感(线电感)", "Phase-to-Phase Inductance (Line Inductance)", 2),
            Field(6504, 6765, "P0029", "电机极距N-N", "Motor pole distance N-N"),
        };
        // Positions in fields. 7 and 8, the line resistance and line inductance, are left out.
        d.textReads = {0, 2, 1, 3, 4, 5, 6, 9};
        // Field 8 appears twice because one line inductance supplies both P0023 and P0024. The
        // P0024 entry here also sets unlessPhaseUnknown, which the collect list does not.
        d.checks = {Code("P0011", 0),       Code("P0013", 1),
                    Code("P0015", 2),       Code("P0018", 3),
                    Code("P0019", 6),       Code("P0022", 7, true),
                    Code("P0023", 8, true), Code("P0017", 4),
                    Code("P0025", 5),       Code("P0024", 8, true, true),
                    Code("P0029", 9)};
        d.collect = {Code("P0011", 0),       Code("P0013", 1),       Code("P0015", 2), Code("P0018", 3),
                     Code("P0017", 4),       Code("P0025", 5),       Code("P0019", 6), Code("P0022", 7, true),
                     Code("P0023", 8, true), Code("P0024", 8, true), Code("P0029", 9)};
        d.identifyChecks = {Code("P0011", 0), Code("P0015", 2)};
        d.identifyWrites = d.identifyChecks;
        return d;
    }();
    return desc;
}

const MotorDataDesc& RotaryMotorDataDesc()
{
    static const MotorDataDesc desc = [] {
        MotorDataDesc d = CommonDesc();
        d.templateId = 6811;
        d.identifyCaption = Tr("自动辨识电感\\电阻", "Automatic inductance and resistance recognition");
        // Entry 6 has neither a parameter code nor a range text. It is the phase counterpart of
        // entry 5, the line back EMF, so the lists below step from 5 to 7.
        d.fields = {
            Field(6813, 6821, "P0011", "连续电流", "Continuous Current"),
            Field(6814, 6822, "P0013", "连续扭矩", "Continuous torque"),
            Field(6815, 6823, "P0015", "峰值扭矩", "Peak torque"),
            Field(6816, 6824, "P0017", "额定转速", "Rated speed"),
            Field(6817, 6825, "P0018", "最大转速", "Max RPM"),
            Field(6507, 6774, "P0025", "反电势常数(线)", "Back EMF Constant (Line)"),
            Field(6508, 0, "", "Vrms/(rad/s)", "Vrms/(rad/s)"),
            Field(6818, 6826, "P0021", "极对数", "pole logarithms"),
            Field(6505, 6770, "P0019", "转动惯量", "Moment of Inertia"),
            Field(6819, 6827, "P0022", "相间电阻(线电阻)", "Phase-to-Phase Resistance (Line Resistance)", 3),
            Field(6820, 6828, "P0023", "相间电感(线电感)", "Phase-to-Phase Inductance (Line Inductance)", 2),
        };
        d.textReads = {0, 1, 2, 3, 4, 5, 7, 8};
        d.checks = {Code("P0011", 0),       Code("P0013", 1),       Code("P0015", 2), Code("P0017", 3),
                    Code("P0018", 4),       Code("P0025", 5),       Code("P0021", 7), Code("P0019", 8),
                    Code("P0022", 9, true), Code("P0023", 10, true)};
        // The copy is taken before P0024 is appended, so checks, and identifyWrites further down,
        // stay without P0024 while collect carries it.
        d.collect = d.checks;
        d.collect.push_back(Code("P0024", 10, true));
        d.identifyChecks = {Code("P0011", 0), Code("P0013", 1), Code("P0015", 2)};
        d.identifyWrites = d.checks;
        d.lineRadio = Tr("反电势常数(线)", "Back EMF Constant (Line)");
        d.phaseRadio = Tr("反电势常数(相)", "Back EMF Constant (Phase)");
        // Positions in fields again; they tie the two radio texts to entries 5 and 6.
        d.backEmfLine = 5;
        d.backEmfPhase = 6;
        return d;
    }();
    return desc;
}

// ---- feedback ----

const std::vector<BitCount>& LinearBitCounts()
{
    // `data` is the units digit of the feedback code, not a position. The same bit count has the
    // same digit in both lists but a different index: 23Bit is entry 0 here and entry 2 in the
    // rotary list.
    static const std::vector<BitCount> bits = {{"23Bit", 4}, {"26Bit", 7}, {"32Bit", 9}};
    return bits;
}

const std::vector<BitCount>& RotaryBitCounts()
{
    static const std::vector<BitCount> bits = {{"17Bit", 1}, {"20Bit", 3}, {"23Bit", 4},
                                               {"24Bit", 5}, {"26Bit", 7}, {"32Bit", 9}};
    return bits;
}

// Without a type the result is 0. A rotary absolute choice with bit entry 2 (23Bit, digit 4) gives
// 21000 + 200 + 20 + 4 = 21224; a linear incremental choice with signal entry 1 gives 31000 + 100
// + 20 = 31120. A missing signal or an out-of-range bit entry leaves its digit at 0.
int ComposeFeedbackCode(bool rotary, const FeedbackChoice& choice, const std::vector<BitCount>& bits)
{
    if (choice.type < 0)
        return 0;
    int tens = 0, units = 0;
    if (choice.type == 0) {
        tens = choice.signal >= 0 ? choice.signal + 1 : 0;
    } else {
        // The absolute list has a single signal, whose digit is 2, so its entry number does not
        // enter the code.
        tens = choice.signal >= 0 ? 2 : 0;
        units = choice.bits >= 0 && choice.bits < static_cast<int>(bits.size())
                    ? bits[static_cast<size_t>(choice.bits)].data
                    : 0;
    }
    return (rotary ? 21000 : 31000) + 100 * (choice.type + 1) + 10 * tens + units;
}

// m_bits points to a function-local static list that lives as long as the program, so the model
// does not own it.
CDDFeedbackPageModel::CDDFeedbackPageModel(MotionEnv env, setup::WizardTexts texts, bool rotary)
    : CWizardPageModel(std::move(env), std::move(texts)), m_rotary(rotary),
      m_bits(rotary ? &RotaryBitCounts() : &LinearBitCounts())
{
}

// Expects m_choice.type to be set already, and selects the first entry of each list it shows. For
// an incremental type the old bit entry stays in m_choice, which does no harm because
// ComposeFeedbackCode ignores it there.
void CDDFeedbackPageModel::FillSignals()
{
    if (m_choice.type < 0)
        return;
    m_signals.clear();
    if (m_choice.type == 0) {
        m_signals << LoadResString(38705) << LoadResString(38706);
        m_bBitsShown = false;
        m_choice.signal = 0;
    } else {
        m_signals << LoadResString(38707);
        m_choice.signal = 0;
        m_bBitsShown = true;
        m_choice.bits = 0;
    }
}

// The reverse of ComposeFeedbackCode: 21224 splits into hundreds 2, tens 2 and units 4, giving
// absolute, signal 0 and the entry whose digit is 4. A hundreds digit other than 1 is taken as
// absolute. It does not call Changed itself; Init does so once at the end.
void CDDFeedbackPageModel::Decode(int code)
{
    const int hundreds = (code / 100) % 10, tens = (code / 10) % 10, units = code % 10;
    m_signals.clear();
    if (hundreds == 1) {
        m_choice.type = 0;
        m_signals << LoadResString(38705) << LoadResString(38706);
        m_bBitsShown = false;
        m_choice.signal = tens == 1 ? 0 : tens == 2 ? 1 : -1;
    } else {
        m_choice.type = 1;
        m_signals << LoadResString(38707);
        m_choice.signal = 0;
        m_bBitsShown = true;
        // Stays -1 when no listed bit count has this digit, and then composes as units 0.
        m_choice.bits = -1;
        for (size_t i = 0; i < m_bits->size(); ++i)
            if ((*m_bits)[i].data == units)
                m_choice.bits = static_cast<int>(i);
    }
}

// Offline, a linear page starts as incremental while a rotary one keeps no type. Online, each
// value is taken over when its own read succeeds, so a failed read leaves that member as it was.
void CDDFeedbackPageModel::Init()
{
    const QString p0005 = QStringLiteral("P0005");
    CDBPARAMETER temperature;
    if (!m_rotary && m_env.codes && m_env.codes->ResolveCode(p0005, temperature)) {
        m_bHasTemperature = true;
        // Texts and values are filled side by side, so one index serves both lists.
        for (const CSelectVal& choice : temperature.m_arrSelects) {
            m_temperatures << choice.m_strText;
            m_temperatureValues.push_back(choice.m_nValue);
        }
        m_nTemperature = m_temperatures.isEmpty() ? -1 : 0;
    }
    m_bMagnetic = false;
    double v = 0;
    if (!m_online) {
        if (!m_rotary) {
            m_choice.type = 0;
            FillSignals();
        }
    } else {
        if (ReadParamByCode(m_env.codes, QStringLiteral("P0100"), m_env.link, &v, 10))
            Decode(static_cast<int>(std::trunc(v)));
        if (m_rotary) {
            if (ReadParamByCode(m_env.codes, QStringLiteral("P0105"), m_env.link, &v, 10))
                m_strResolution = QString::number(static_cast<long long>(std::trunc(v)));
        } else {
            if (ReadParamByCode(m_env.codes, QStringLiteral("P0030"), m_env.link, &v, 10))
                m_strResolution = QString::number(v);
            if (ReadParamByCode(m_env.codes, p0005, m_env.link, &v, 10)) {
                // Cleared first, so a drive value that matches none of the choices ends as no
                // selection, and Collect then leaves P0005 out.
                m_nTemperature = -1;
                for (size_t i = 0; i < m_temperatureValues.size(); ++i)
                    if (m_temperatureValues[i] == static_cast<int>(std::trunc(v)))
                        m_nTemperature = static_cast<int>(i);
            }
            if (ReadParamByCode(m_env.codes, QStringLiteral("P0125"), m_env.link, &v, 10))
                m_bMagnetic = v != 0;
            if (ReadParamByCode(m_env.codes, QStringLiteral("P0124"), m_env.link, &v, 10))
                m_strPitch = QString::number(v);
        }
    }
    Changed();
}

void CDDFeedbackPageModel::ChooseType(int type)
{
    m_choice.type = type;
    FillSignals();
    Changed();
}

// No Changed here, unlike ChooseType: the entry alters no other member, and the code is composed
// again on the next request.
void CDDFeedbackPageModel::ChooseSignal(int entry)
{
    m_choice.signal = entry;
}

void CDDFeedbackPageModel::ChooseBits(int entry)
{
    m_choice.bits = entry;
}

void CDDFeedbackPageModel::ChooseMagnetic(bool magnetic)
{
    m_bMagnetic = magnetic;
    Changed();
}

void CDDFeedbackPageModel::ChooseTemperature(int entry)
{
    m_nTemperature = entry;
}

BOOL CDDFeedbackPageModel::OnWizardBack()
{
    Colour(false);
    return TRUE;
}

BOOL CDDFeedbackPageModel::OnWizardNext()
{
    double resolution = 0, pitch = 0;
    // Number formats come before the range checks, which need the parsed values. A rotary
    // resolution must be an integer that fits 32 unsigned bits; a linear page also needs a
    // readable pitch, even for an optical scale.
    if (!ParseFieldNumber(m_strResolution, m_rotary, &resolution) ||
        (m_rotary && (resolution < 0 || resolution > 4294967295.0)) ||
        (!m_rotary && !ParseFieldNumber(m_strPitch, false, &pitch))) {
        Tell(m_rotary ? m_texts.notAnInteger : m_texts.notANumber);
        return FALSE;
    }
    // The pitch range counts for a magnetic scale alone.
    if (!m_rotary && (!InRange(QStringLiteral("P0125"), m_bMagnetic ? 1 : 0) ||
                      (m_bMagnetic && !InRange(QStringLiteral("P0124"), pitch))))
        return FALSE;
    if (!InRange(QStringLiteral("P0100"), FeedbackCode()))
        return FALSE;
    // Reached once every check has passed; a refused step returns earlier and leaves the colouring
    // from OnSetActive in place.
    Colour(false);
    return TRUE;
}

BOOL CDDFeedbackPageModel::OnSetActive(int how)
{
    if (m_host) {
        if (how == kByNext)
            m_host->EnableBack(true);
        else
            m_host->SetNextText(m_texts.next);
    }
    Colour(true);
    return TRUE;
}

// On a rotary page an unreadable resolution adds nothing at all, not even P0100. On a linear page
// an unreadable number drops just its own entry.
void CDDFeedbackPageModel::Collect(setup::WizardValues& values)
{
    double resolution = 0, pitch = 0;
    if (m_rotary) {
        if (!ParseFieldNumber(m_strResolution, true, &resolution))
            return;
        values[QStringLiteral("P0100")] = FeedbackCode();
        values[QStringLiteral("P0105")] = resolution;
        return;
    }
    if (ParseFieldNumber(m_strResolution, false, &resolution))
        values[QStringLiteral("P0030")] = resolution;
    // without a chosen sensor P0005 stays as the drive holds it
    if (m_nTemperature >= 0 && m_nTemperature < static_cast<int>(m_temperatureValues.size()))
        values[QStringLiteral("P0005")] = m_temperatureValues[static_cast<size_t>(m_nTemperature)];
    values[QStringLiteral("P0125")] = m_bMagnetic ? 1 : 0;
    if (ParseFieldNumber(m_strPitch, false, &pitch))
        values[QStringLiteral("P0124")] = pitch;
    values[QStringLiteral("P0100")] = FeedbackCode();
}

} // namespace kovalin
