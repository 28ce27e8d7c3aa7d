/*
 * Supplies the linear motor wizard with its data page description and feedback page logic, and
 * moves motor parameters between drive, rows and files. The wizard pages check their input and
 * collect it into a map from parameter code to value, which CMotorParamRows::ApplyWizardValues
 * stores in the rows and, if asked, writes to the drive. The rows are pointers to the project
 * module's variables, so ticks and values live in the module and it has to outlive them.
 * m_bRawValid marks a value that was really read or set; display, download and file output all
 * depend on it. Drive transfers stop at the first failure and don't undo what went before.
 */
#include "setup/tessvane/MotorSetup.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/ParamByCode.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "setup/MotorParamFile.h"

#include <QFile>
#include <QSaveFile>

namespace tessvane {

using setup::FieldCode;
using setup::MotorDataDesc;
using setup::MotorField;
using setup::WizardValues;

namespace {

constexpr UINT kRegSave = 0x2006;
constexpr UINT kRegRestart = 0x2004;
constexpr UINT kRegTaken = 0x303D;

const QString kRestartQuestion =
    QStringLiteral("电机参数写入成功，重新上电后生效，点击“是”重新上电，否则点击“否”");

// The caption is read as UTF-8 because the captions are Chinese; the code is plain Latin text.
MotorField Field(int edit, int range, const char* code, const char* caption, int lineDecimals = -1)
{
    return MotorField{edit, range, QString::fromLatin1(code), QString::fromUtf8(caption), lineDecimals};
}

// The field argument is a position in MotorDataDesc::fields, not the id of an edit control.
// Several codes may name the same field.
FieldCode Code(const char* code, int field, bool halve = false, bool unlessPhaseUnknown = false)
{
    return FieldCode{QString::fromLatin1(code), field, halve, unlessPhaseUnknown};
}

// The 64-bit raw value of a register read: sign-extended from the parameter's width when signed.
std::int64_t Widen(UINT value, const CGlobalVariable& definition)
{
    // A 16-bit read of 0xFFFF gives -1 for a signed parameter and 65535 for an unsigned one.
    // Without the sign extension a negative value would appear as a large positive number.
    if (definition.m_nWidth == 16)
        return definition.m_nSign ? std::int64_t(std::int16_t(value & 0xFFFF)) : std::int64_t(value & 0xFFFF);
    return definition.m_nSign ? std::int64_t(std::int32_t(value)) : std::int64_t(value);
}

} // namespace

setup::WizardTexts MotorWizardTexts()
{
    setup::WizardTexts t;
    t.next = QStringLiteral("下一步");
    t.done = QStringLiteral("完成");
    t.notANumber = QStringLiteral("请输入一个数字。");
    t.notAnInteger = QStringLiteral("请输入一个整数。");
    // a refused start is silent on this page
    return t;
}

const MotorDataDesc& LinearMotorDataDesc()
{
    static const MotorDataDesc desc = [] {
        MotorDataDesc d;
        d.templateId = 6052;
        d.frame = QStringLiteral("电机参数配置");
        d.phaseUnknown = QStringLiteral("相电阻\\相电感未知");
        d.warning = QStringLiteral("初次安装， 请务必按照本向导正确设置相关电机参数，否则会导致飞车等故障。");
        d.note = QStringLiteral("注：线电阻 = 2 * P0022; 线电感 = 2 * P0023 = 2 * P0024");
        d.identifyCaption = QStringLiteral("自动辨识电感\\电阻");
        // The lists below refer to these entries by position, counted from 0, so inserting or
        // moving a field means renumbering them.
        d.fields = {
            Field(6485, 6760, "P0011", "连续电流"),
            Field(6487, 6762, "P0013", "连续推力"),
            Field(6489, 6761, "P0015", "峰值电流"),
            Field(6491, 6763, "P0018", "最大速度"),
            Field(6493, 6764, "P0019", "动子质量"),
            Field(6495, 6766, "P0022", "电机电阻(l - l)", 3),
            Field(6497, 6767, "P0023", "电机电感(l - l)", 2),
            Field(6504, 6765, "P0029", "电机极距N-N"),
        };
        // Leaves out 5 and 6, the two line values, whose entries are twice the parameter's value.
        d.textReads = {0, 2, 1, 3, 4, 7};
        // the line values are checked as the phase values that are written (half of them)
        d.checks = {Code("P0011", 0),       Code("P0013", 1),       Code("P0015", 2),
                    Code("P0018", 3),       Code("P0017", 3),       Code("P0019", 4),
                    Code("P0022", 5, true), Code("P0023", 6, true), Code("P0024", 6, true, true),
                    Code("P0029", 7)};
        // One entry can feed two codes: the maximum speed (3) goes to P0017 and P0018, the line
        // inductance (6) to P0023 and P0024. An entered line resistance of 3 is stored as 1.5 in
        // P0022.
        d.collect = {Code("P0011", 0),       Code("P0013", 1), Code("P0015", 2),       Code("P0017", 3),
                     Code("P0018", 3),       Code("P0019", 4), Code("P0022", 5, true), Code("P0023", 6, true),
                     Code("P0024", 6, true), Code("P0029", 7)};
        // Identification needs just the two currents beforehand, so the resistance and inductance
        // it is meant to find don't have to be filled in.
        d.identifyChecks = {Code("P0011", 0), Code("P0015", 2)};
        d.identifyWrites = d.identifyChecks;
        d.watchAfterRefusedCheck = true;
        return d;
    }();
    return desc;
}

// ---- feedback ----

const std::vector<SignalForm>& SignalForms()
{
    // The number is the form's value in the low three bits of P0121 and differs from the list
    // position: entry 1 has value 2, and value 1 has no entry. Convert through this table in both
    // directions.
    static const std::vector<SignalForm> forms = {{QStringLiteral("AB模拟量带Z"), 0},
                                                  {QStringLiteral("AB模拟量不带Z"), 2},
                                                  {QStringLiteral("AB脉冲带Z"), 3},
                                                  {QStringLiteral("AB脉冲不带Z"), 4}};
    return forms;
}

CFeedbackPageModel::CFeedbackPageModel(MotionEnv env, setup::WizardTexts texts)
    : CWizardPageModel(std::move(env), std::move(texts))
{
}

// The range text comes from the parameter table, so it is shown offline too. Values from the drive
// are loaded after the defaults, so a successful read replaces them, and the page is told once at
// the end.
void CFeedbackPageModel::Init()
{
    m_nSignalForm = 0;
    m_bMagnetic = false;
    m_strPitchRange = kovalin::ParamRangeTextByCode(m_env.codes, QStringLiteral("P0124"));
    LoadFromDrive();
    Changed();
}

// Each parameter is read on its own, and a failed read leaves its field as it was. Offline nothing
// is touched.
void CFeedbackPageModel::LoadFromDrive()
{
    if (!m_online)
        return;
    double v = 0;
    // All reads share v, so it has to be used right after the read that filled it, and only if
    // that read succeeded.
    const auto read = [this, &v](const char* code) {
        return kovalin::ReadParamByCode(m_env.codes, QString::fromLatin1(code), m_env.link, &v, 10) != FALSE;
    };
    if (read("P0121")) {
        // With P0121 = 11 the low three bits are 3, which selects list entry 2, and bit 8 turns
        // the Hall option on. If the low bits match no entry, the selection stays as it is.
        const int code = static_cast<int>(v);
        const auto& forms = SignalForms();
        for (size_t i = 0; i < forms.size(); ++i)
            if (forms[i].data == (code & 7))
                m_nSignalForm = static_cast<int>(i);
        m_bHall = (code & 8) != 0;
    }
    if (read("P0005"))
        m_bPTC = v != 0;
    if (read("P0125"))
        m_bMagnetic = v != 0;
    if (read("P0124"))
        m_strPitch = QString::number(v);
    if (read("P0030"))
        m_strResolution = QString::number(v);
    if (read("P0123"))
        m_strLineCount = QString::number(v);
}

// Adds the option bits to the form's value: entry 2 (value 3) with Hall and reversed counting
// gives 3 + 8 + 16 = 27. The form values stay below 8, so the parts can't overlap. An index
// outside the list counts as value 0.
int CFeedbackPageModel::FeedbackCode() const
{
    const auto& forms = SignalForms();
    int code =
        m_nSignalForm >= 0 && m_nSignalForm < int(forms.size()) ? forms[size_t(m_nSignalForm)].data : 0;
    if (m_bHall)
        code += 8;
    if (m_bCountReversed)
        code += 16;
    return code;
}

void CFeedbackPageModel::ChooseSignalForm(int index)
{
    m_nSignalForm = index;
    Changed();
}

void CFeedbackPageModel::ChooseMagnetic(bool magnetic)
{
    m_bMagnetic = magnetic;
    Changed();
}

// Tells the user itself when the text is no number, so callers just return.
bool CFeedbackPageModel::TakeNumber(const QString& text, double* value) const
{
    if (setup::ParseFieldNumber(text, false, value))
        return true;
    Tell(m_texts.notANumber);
    return false;
}

// FALSE keeps the wizard on this page. The pitch has to be a number in every case because Collect
// stores it in every case, but its range counts only with the magnetic option on. Analog and pulse
// forms need both the resolution and the line count as numbers, while the range check covers just
// the one Collect passes on: P0123 for analog, P0030 for pulse.
BOOL CFeedbackPageModel::OnWizardNext()
{
    double pitch = 0, resolution = 0, lines = 0;
    if (!TakeNumber(m_strPitch, &pitch))
        return FALSE;
    if (AnalogForm() || PulseForm()) {
        if (!TakeNumber(m_strResolution, &resolution) || !TakeNumber(m_strLineCount, &lines))
            return FALSE;
        if (AnalogForm() ? !InRange(QStringLiteral("P0123"), lines)
                         : !InRange(QStringLiteral("P0030"), resolution))
            return FALSE;
    }
    if (!InRange(QStringLiteral("P0121"), FeedbackCode()) ||
        !InRange(QStringLiteral("P0125"), m_bMagnetic ? 1 : 0))
        return FALSE;
    if (m_bMagnetic && !InRange(QStringLiteral("P0124"), pitch))
        return FALSE;
    Colour(false);
    return TRUE;
}

// Going back checks nothing, so unfinished entries don't hold the user here.
BOOL CFeedbackPageModel::OnWizardBack()
{
    Colour(false);
    return TRUE;
}

// Arriving by Next turns the Back button on. Any other arrival sets the Next button's text again,
// whatever a later page had put there. The host may be null.
BOOL CFeedbackPageModel::OnSetActive(int how)
{
    if (m_host) {
        if (how == kByNext)
            m_host->EnableBack(true);
        else
            m_host->SetNextText(m_texts.next);
    }
    Colour(true);
    Changed();
    return TRUE;
}

// Relies on OnWizardNext having accepted the texts, since no parse error is reported from here.
// This page adds either P0123 or P0030, or neither, so the parameter of the other encoder form is
// not written on its account.
void CFeedbackPageModel::Collect(WizardValues& values)
{
    if (AnalogForm())
        values[QStringLiteral("P0123")] = setup::FieldNumber(m_strLineCount);
    else if (PulseForm())
        values[QStringLiteral("P0030")] = setup::FieldNumber(m_strResolution);
    values[QStringLiteral("P0005")] = m_bPTC ? 1 : 0;
    values[QStringLiteral("P0121")] = FeedbackCode();
    values[QStringLiteral("P0125")] = m_bMagnetic ? 1 : 0;
    values[QStringLiteral("P0124")] = setup::FieldNumber(m_strPitch);
}

// ---- the motor parameter dialogs ----

const QStringList& LinearMotorCodes()
{
    // The order here is the order of the rows in the linear motor dialog. The list covers every
    // code the two wizard pages collect, so each of their values finds its row if the module knows
    // the code.
    static const QStringList codes = {"P0011", "P0013", "P0015", "P0017", "P0018", "P0019",
                                      "P0022", "P0023", "P0024", "P0029", "P0814", "P0823",
                                      "P0121", "P0005", "P0123", "P0124", "P0125", "P0030"};
    return codes;
}

QString MotorFileFilter(CMotorParamRows::Kind kind)
{
    return kind == CMotorParamRows::Kind::Line
               ? QStringLiteral("Line Motor Parameters(*.lmotor);;All Files(*.*)")
               : QStringLiteral("Motor Parameters(*.motor);;All Files(*.*)");
}

QString MotorFileFolder()
{
    // The folder name is appended without a separator, so this relies on GetExeDirectory ending in
    // one.
    return GetExeDirectory() + QStringLiteral("MotorParameter");
}

CMotorParamRows::CMotorParamRows(Kind kind, MotionEnv env, CProjectModule* module)
    : m_kind(kind), m_env(std::move(env)), m_module(module)
{
}

// Motor rows follow the module's order and always have a definition. Line rows follow
// LinearMotorCodes, skip codes the module lacks, and may have no definition, which is why the
// other methods test m_pGlobal. Call this again whenever the module's variables are replaced, or
// the pointers dangle.
void CMotorParamRows::BuildRows()
{
    m_rows.clear();
    if (!m_module)
        return;
    if (m_kind == Kind::Motor) {
        for (CProjectVariable* v : m_module->m_Variables)
            if (v->m_pGlobal && v->m_pGlobal->m_bMotorParam)
                m_rows.push_back(v);
    } else {
        for (const QString& code : LinearMotorCodes())
            if (CProjectVariable* v = m_module->FindVariable(code))
                m_rows.push_back(v);
    }
    Changed();
}

// A row outside the list gives an empty text. A variable without a definition still shows its
// code.
QString CMotorParamRows::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    const CProjectVariable* v = Row(row);
    const CGlobalVariable* d = v->m_pGlobal;
    if (column == kCode)
        return v->GetCode();
    if (!d)
        return QString();
    switch (column) {
    case kName:
        return d->GetName();
    case kValue:
        // a value never read or set is not shown as the drive's
        return v->m_bRawValid ? d->GetValueText(v->m_nRawValue) : QStringLiteral("--");
    case kDefault:
        return d->GetValueText(d->m_nDefault);
    case kUnit:
        return d->GetPlainUnit();
    case kRange:
        return QStringLiteral("[%1, %2]").arg(d->FormatRawValue(d->m_nMin), d->FormatRawValue(d->m_nMax));
    default:
        return QString();
    }
}

bool CMotorParamRows::IsGrey(int row) const
{
    // Compares the displayed texts, so raw values that format alike count as equal. A row that was
    // never read shows "--" and is therefore grey as long as it has a definition.
    return CellText(row, kValue) != CellText(row, kDefault);
}

bool CMotorParamRows::IsTicked(int row) const
{
    return row >= 0 && row < RowCount() && Row(row)->m_bChecked != 0;
}

void CMotorParamRows::SelectAll(bool ticked)
{
    for (CProjectVariable* v : m_rows)
        v->m_bChecked = ticked ? 1 : 0;
    Changed();
}

void CMotorParamRows::Toggle(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    Row(row)->m_bChecked = Row(row)->m_bChecked ? 0 : 1;
    Changed();
}

bool CMotorParamRows::Connected() const
{
    // Without a connection test set, the drive counts as not connected.
    return m_env.connected && m_env.connected();
}

void CMotorParamRows::Tell(const char* key, const char* captionKey, UINT icon) const
{
    platform::MessageBox(m_env.owner, GetLangString(QString::fromLatin1(key)),
                         captionKey ? GetLangString(QString::fromLatin1(captionKey)) : QString(),
                         MB_OK | icon);
}

// Both transfers call this before their first parameter access and give up if it fails; the user
// has been told by then.
bool CMotorParamRows::AccessCode() const
{
    if (kovalin::WriteAccessCode(m_env))
        return true;
    Tell("IDS_MtDlg_66", nullptr, MB_ICONWARNING);
    return false;
}

void CMotorParamRows::Changed()
{
    if (m_observer)
        m_observer();
}

// Reads from the drive into the ticked rows. The connection test has to come first, since the link
// is used below without a null test.
void CMotorParamRows::UploadChecked()
{
    if (!Connected()) {
        Tell("IDS_MtDlg_36", "IDS_MtDlg_37", MB_ICONINFORMATION);
        return;
    }
    if (!AccessCode())
        return;
    static const std::atomic<bool> never{false};
    if (m_kind == Kind::Motor) {
        // The motor dialog first writes 2 to this register and gives the drive half a second
        // before reading. If the write is refused nothing is read, and the rows keep their values.
        if (!m_env.link->WriteReg16(kRegSave, 2, 10)) {
            platform::MessageBox(m_env.owner,
                                 QStringLiteral("操作失败，可能原因：需停机状态设定；设备通信失败。"));
            return;
        }
        if (m_env.sleep)
            m_env.sleep(500, never);
    }
    int ticked = 0;
    for (CProjectVariable* v : m_rows) {
        if (!v->m_bChecked)
            continue;
        // Counted before the definition is looked at, so the message for an empty selection
        // appears only when no row is ticked at all.
        ++ticked;
        const CGlobalVariable* d = v->m_pGlobal;
        if (!d)
            continue;
        UINT value = 0;
        // A width other than 16 or 32 counts as a failed read and ends the upload.
        const BOOL ok = d->m_nWidth == 16 ? m_env.link->ReadReg16(UINT(d->m_nAddress), &value, 10)
                        : d->m_nWidth == 32
                            ? m_env.link->ReadReg32(UINT(d->m_nAddress), &value, m_env.lowWordFirst, 10)
                            : FALSE;
        if (!ok) {
            // Rows read before the failure keep their new values, so the list is refreshed before
            // the message box holds things up.
            Changed();
            Tell("IDS_MtDlg_40", "IDS_MtDlg_41", MB_ICONWARNING);
            return;
        }
        v->m_nRawValue = Widen(value, *d);
        v->m_bRawValid = 1;
    }
    if (ticked == 0) {
        Tell("IDS_MtDlg_42", "IDS_MtDlg_43", MB_ICONINFORMATION);
        return;
    }
    Changed();
    if (m_kind == Kind::Line)
        platform::MessageBox(m_env.owner, QStringLiteral("上传成功"));
    else
        Tell("IDS_MtDlg_44", "IDS_MtDlg_45", MB_ICONINFORMATION);
}

void CMotorParamRows::DownloadChecked()
{
    if (!Connected()) {
        Tell("IDS_MtDlg_46", "IDS_MtDlg_47", MB_ICONINFORMATION);
        return;
    }
    if (!AccessCode())
        return;
    // Counts rows really written, unlike the upload's count of ticked rows. If every ticked row is
    // skipped below, the user gets the message for nothing written.
    int written = 0;
    for (const CProjectVariable* v : m_rows) {
        const CGlobalVariable* d = v->m_pGlobal;
        // a value never read or set is not written as if it were the motor's
        if (!v->m_bChecked || !d || d->m_nRW == 2 || !v->m_bRawValid)
            continue;
        // Keeps the low 32 bits in two's complement: -5 becomes 0xFFFFFFFB, which Widen turns back
        // into -5 for a signed 32-bit parameter.
        const UINT raw = UINT(std::uint64_t(v->m_nRawValue) & 0xFFFFFFFFu);
        const BOOL ok = d->m_nWidth == 16 ? m_env.link->WriteReg16(UINT(d->m_nAddress), raw, 10)
                        : d->m_nWidth == 32
                            ? m_env.link->WriteReg32(UINT(d->m_nAddress), raw, m_env.lowWordFirst, 10)
                            : FALSE;
        // Rows written before the failure stay written on the drive, and the finishing step below
        // is not reached.
        if (!ok) {
            Tell("IDS_MtDlg_48", "IDS_MtDlg_49", MB_ICONWARNING);
            return;
        }
        ++written;
    }
    if (written == 0) {
        Tell("IDS_MtDlg_50", "IDS_MtDlg_51", MB_ICONINFORMATION);
        return;
    }
    // The motor dialog leaves saving to the callback, if one is set; the linear one waits for the
    // drive and offers the restart.
    if (m_kind == Kind::Motor) {
        if (m_env.saveMotorParams)
            m_env.saveMotorParams();
    } else {
        FinishLineWrite();
    }
}

// Reads first and sleeps afterwards, so the register is read at least once: 300 ms means reads at
// 0, 100, 200 and 300. A failed read ends the wait at once. Just the pauses are counted, so the
// real time is longer by the time the reads take. Without a sleep function the number of reads is
// the same. A wait function in m_wait replaces all of this.
bool CMotorParamRows::WaitForDrive(UINT reg, UINT done, int timeMs)
{
    if (m_wait)
        return m_wait(reg, done, timeMs);
    static const std::atomic<bool> never{false};
    for (int waited = 0;; waited += 100) {
        UINT value = 0;
        if (!m_env.link->ReadReg16(reg, &value, 10))
            return false;
        if (value == done)
            return true;
        if (waited >= timeMs)
            return false;
        if (m_env.sleep)
            m_env.sleep(100, never);
    }
}

// Ends a linear motor write: a pause, then the wait for the drive's confirmation, then the
// question about restarting. After a failed wait the restart is not offered, and without a Yes no
// restart is sent.
void CMotorParamRows::FinishLineWrite()
{
    static const std::atomic<bool> never{false};
    if (m_env.sleep)
        m_env.sleep(500, never);
    if (!WaitForDrive(kRegTaken, 1, kTakenWaitMs)) {
        platform::MessageBox(m_env.owner, QStringLiteral("等待驱动器确认超时"), QString(),
                             MB_OK | MB_ICONWARNING);
        return;
    }
    if (platform::MessageBox(m_env.owner, kRestartQuestion, QString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_env.link->WriteReg16(kRegRestart, 1, 10);
}

// ---- files ----

QByteArray CMotorParamRows::FileBytes() const
{
    // Takes every row with a valid value, ticked or not, and writes it as formatted text rather
    // than raw. Rows never read are left out, so no placeholder gets into the file.
    std::vector<std::pair<QString, QString>> lines;
    for (const CProjectVariable* v : m_rows)
        if (v->m_pGlobal && v->m_bRawValid)
            lines.emplace_back(v->GetCode(), v->m_pGlobal->FormatRawValue(v->m_nRawValue));
    return setup::FormatMotorParamFile(lines);
}

BOOL CMotorParamRows::WriteMotorFile(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an early return
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(FileBytes()) < 0)
        return FALSE;
    return file.commit() ? TRUE : FALSE;
}

// Changes the rows, not the drive, and returns the entries it refused. A bad entry doesn't stop
// the rest, and a later pair with the same code overwrites an earlier one.
QStringList CMotorParamRows::ApplyFile(const QByteArray& bytes)
{
    QStringList refused;
    for (const setup::MotorFilePair& pair : setup::ReadMotorParamPairs(bytes).pairs) {
        std::vector<CProjectVariable*> rows;
        // The motor dialog ignores case, so p0011 finds P0011, while the linear one needs the
        // exact code. Every matching row is taken, as a code may occur more than once.
        for (CProjectVariable* v : m_rows)
            if (m_kind == Kind::Motor ? v->GetCode().compare(pair.code, Qt::CaseInsensitive) == 0
                                      : v->GetCode() == pair.code)
                rows.push_back(v);
        if (rows.empty())
            continue; // a code no row has
        for (CProjectVariable* v : rows) {
            const CGlobalVariable* d = v->m_pGlobal;
            if (!d)
                continue;
            double value = 0;
            const bool number = setup::CheckMotorPair(pair) == setup::MotorPairFault::None &&
                                d->ParseValueText(pair.value, &value);
            // The limits are raw values, so the text is converted before it is compared. The 0 for
            // an unreadable text is never stored, because the test below refuses that entry first.
            const std::int64_t raw = number ? d->ValueToRaw(value) : 0;
            if (!number || raw < d->m_nMin || raw > d->m_nMax) {
                // The value is cut to a fixed length so that a long text in the file can't swell
                // the message.
                refused << QStringLiteral("%1  %2").arg(v->GetCode(),
                                                        pair.value.left(setup::kMotorFileValueMax));
                continue;
            }
            v->m_nRawValue = raw;
            v->m_bRawValid = 1;
            // Motor rows are ticked so that a download takes them along; linear rows keep their
            // ticks, and the user chooses.
            if (m_kind == Kind::Motor)
                v->m_bChecked = 1;
        }
    }
    Changed();
    return refused;
}

// FALSE means the file could not be opened. Refused entries are listed in a warning, but the
// result is still TRUE because the others were applied.
BOOL CMotorParamRows::ReadMotorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    const QStringList refused = ApplyFile(file.readAll());
    if (!refused.isEmpty())
        platform::MessageBox(m_env.owner,
                             GetLangString(QStringLiteral("IDS_MtDlg_67")) + QLatin1Char('\n') +
                                 refused.join(QLatin1Char('\n')),
                             QString(), MB_OK | MB_ICONWARNING);
    return TRUE;
}

// ---- the wizard's result ----

BOOL CMotorParamRows::ApplyWizardValues(const WizardValues& values, bool write)
{
    // Codes are looked up in the module, not in the rows, so a known code without a row is still
    // written. Blank and unknown codes are skipped without a message.
    for (const auto& [key, value] : values) {
        const QString code = key.trimmed();
        const CProjectVariable* known = code.isEmpty() || !m_module ? nullptr : m_module->FindVariable(code);
        const CGlobalVariable* d = known ? known->m_pGlobal : nullptr;
        if (!d)
            continue;
        // The drive is written before the row changes, so after a failure the row keeps its old
        // value. Codes handled earlier stay changed in both places.
        if (write && !kovalin::WriteParamByCode(m_env.codes, code, m_env.link, value)) {
            Changed();
            platform::MessageBox(m_env.owner, QStringLiteral("功能码[%1]下载失败").arg(code));
            return FALSE;
        }
        for (CProjectVariable* v : m_rows)
            if (v->GetCode().compare(code, Qt::CaseInsensitive) == 0) {
                // No range check is made here; the wizard pages check their entries before values
                // are collected.
                v->m_nRawValue = d->ValueToRaw(value);
                v->m_bRawValid = 1;
            }
    }
    Changed();
    if (write)
        FinishLineWrite();
    return TRUE;
}

} // namespace tessvane
