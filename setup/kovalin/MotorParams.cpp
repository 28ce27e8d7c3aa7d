/*
 * Keeps a list of motor parameter rows and moves their raw values between the drive, parameter
 * files and the motor wizard. A row holds little more than its code and raw value; address, width,
 * sign and scaling are looked up by code whenever they are needed. The checked transfers first
 * test the connection, then send the access code, then walk the rows and stop at the first
 * failure. A row marked unread has no value from the drive, and it is neither downloaded nor saved
 * until a read, an edit, a file or the wizard supplies one. Changes to the rows are announced
 * through one observer.
 */
#include "setup/kovalin/MotorParams.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/MotorParamFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <atomic>
#include <cmath>

namespace kovalin {

namespace {

// For the Motor kind, 2 is written here before the rows are read and 1 after they have been
// written.
constexpr UINT kRegSave = 0x2006;
// FinishLineWrite waits for this register to become 1 before it offers the restart.
constexpr UINT kRegTaken = 0x303D;
constexpr UINT kRegRestart = 0x2004;
// The warning in FinishLineWrite spells out 10 seconds, so the two have to change together.
constexpr int kTakenWaitMs = 10000;

// Extends a register value to 64 bits by the record's width and sign. A 16-bit 0xFFFF gives -1
// when signed and 65535 when unsigned; any width other than 16 is taken as 32 bits.
std::int64_t Widened(const CDBPARAMETER& r, UINT raw)
{
    if (r.m_nWidth == 16)
        return r.m_nSign ? std::int64_t(std::int16_t(raw & 0xFFFF)) : std::int64_t(raw & 0xFFFF);
    return r.m_nSign ? std::int64_t(std::int32_t(raw)) : std::int64_t(raw);
}

QStringList Codes(std::initializer_list<const char*> codes)
{
    QStringList out;
    for (const char* c : codes)
        out << QString::fromLatin1(c);
    return out;
}

} // namespace

// The order of the codes is the order of the rows that BuildRows makes, so it is not sorted by
// number. The list is built once and the returned reference stays valid.
const QStringList& LinearMotorCodes()
{
    static const QStringList codes =
        Codes({"P0011", "P0013", "P0015", "P0017", "P0018", "P0019", "P0022", "P0023", "P0025", "P0024",
               "P0029", "P0814", "P0823", "P0121", "P0005", "P0124", "P0125", "P0030", "P0100"});
    return codes;
}

const QStringList& RotaryDirectDriveCodes()
{
    static const QStringList codes =
        Codes({"P0011", "P0013", "P0015", "P0017", "P0018", "P0025", "P0021", "P0019", "P0022", "P0023",
               "P0024", "P0026", "P0105", "P0100", "P0814", "P0823"});
    return codes;
}

QString MotorFileFilter(CMotorParamList::Kind kind)
{
    return kind == CMotorParamList::Kind::Motor
               ? QStringLiteral("Motor Parameters(*.motor);;All Files(*.*)")
               : QStringLiteral("Line Motor Parameters(*.lmotor);;All Files(*.*)");
}

QString MotorFileExtension(CMotorParamList::Kind kind)
{
    return kind == CMotorParamList::Kind::Motor ? QStringLiteral("motor") : QStringLiteral("lmotor");
}

QString MotorFileFolder()
{
    // Joined without a separator, so GetExeDirectory has to supply the trailing one.
    return GetExeDirectory() + QStringLiteral("MotorParameter");
}

CMotorParamList::CMotorParamList(Kind kind, MotionEnv env, QList<CDBPARAMETER> table)
    : m_kind(kind), m_env(std::move(env)), m_table(std::move(table))
{
}

bool CMotorParamList::Record(int row, CDBPARAMETER& out) const
{
    // The range is tested before m_rows is indexed, so any row number may be passed. False can
    // also mean that the row's code has no record.
    return row >= 0 && row < RowCount() && LookupParam(m_env, m_rows[static_cast<size_t>(row)].code, out);
}

void CMotorParamList::BuildRows()
{
    // The Motor kind takes the flagged records of its own table; the other kind takes a fixed code
    // list and skips codes that have no record. Either way the rows start with the default as
    // their value.
    m_rows.clear();
    if (m_kind == Kind::Motor) {
        for (const CDBPARAMETER& r : m_table)
            if (r.m_bMotorParam != 0)
                m_rows.push_back(MotorParamRow{r.m_strCode, r.m_nDefault});
    } else {
        for (const QString& code : m_env.linearMotor ? LinearMotorCodes() : RotaryDirectDriveCodes()) {
            CDBPARAMETER r;
            if (LookupParam(m_env, code, r))
                m_rows.push_back(MotorParamRow{code, r.m_nDefault});
        }
    }
    Changed();
}

QString CMotorParamList::CellText(int row, int column) const
{
    CDBPARAMETER r;
    // A row whose code has no record still shows that code; its other columns stay empty.
    if (!Record(row, r))
        return column == kCode && row >= 0 && row < RowCount() ? Row(row).code : QString();
    switch (column) {
    case kCode:
        return r.m_strCode;
    case kName:
        return r.m_strName;
    case kValue:
        return Row(row).unread ? QStringLiteral("--") : r.GetValueText(Row(row).value);
    case kDefault:
        return r.GetValueText(r.m_nDefault);
    case kUnit:
        return r.GetPlainUnit();
    case kRange:
        // The limits are stored raw like the values, so they are scaled before they are formatted.
        return QStringLiteral("[%1, %2]")
            .arg(r.FormatValue(r.RawToValue(r.m_nMin)), r.FormatValue(r.RawToValue(r.m_nMax)));
    default:
        return QString();
    }
}

bool CMotorParamList::IsGrey(int row) const
{
    // Compares the displayed texts. An unread row shows "--" and so counts as different from its
    // default, while two raw values that format alike count as equal.
    return CellText(row, kValue) != CellText(row, kDefault);
}

bool CMotorParamList::Connected() const
{
    return m_env.connected && m_env.connected();
}

bool CMotorParamList::Tell(UINT textId) const
{
    // The result is false on purpose: a caller can write "done || Tell(id)" to show the message
    // and fail in one expression.
    platform::MessageBox(m_env.owner, LoadResString(textId));
    return false;
}

bool CMotorParamList::AccessCode() const
{
    if (!HasFactoryAccessCode(m_env))
        return WriteFactoryAccess(m_env) != FALSE; // tells that no code is configured
    return WriteAccessCode(m_env) != FALSE || Tell(6277);
}

bool CMotorParamList::ReadRow(MotorParamRow& row) const
{
    CDBPARAMETER r;
    if (!LookupParam(m_env, row.code, r))
        return false;
    UINT raw = 0;
    bool ok = false;
    // Widths other than 16 and 32 leave ok false, so such a row counts as a failed read. For 32
    // bits the word order is resolved first.
    if (r.m_nWidth == 16)
        ok = m_env.link->ReadReg16(UINT(r.m_nAddress), &raw, 10);
    else if (r.m_nWidth == 32)
        ok = m_env.link->ReadReg32(UINT(r.m_nAddress), &raw, m_env.codes->ResolveLowWordFirst(), 10);
    if (!ok)
        return false;
    // The row is touched only after a successful read, so a failure leaves its previous value and
    // mark in place.
    row.value = Widened(r, raw);
    row.unread = false;
    return true;
}

void CMotorParamList::InitialRead()
{
    // This first read shows no message of its own when the drive is not connected or a row fails,
    // and one failed row does not stop the rest. UploadChecked, which the user starts, reports and
    // stops instead.
    if (!Connected())
        return;
    setup::WriteAccessCodeIfConfigured(m_env, QStringLiteral("motor parameters"));
    if (m_kind == Kind::Motor) {
        m_env.link->WriteReg16(kRegSave, 2, 10);
        // Nothing sets this flag, so the pause is not cut short from here.
        static const std::atomic<bool> never{false};
        if (m_env.sleep)
            m_env.sleep(500, never);
    }
    for (MotorParamRow& row : m_rows)
        if (!ReadRow(row))
            row.unread = true; // keeps the default, never shown or saved as read
    Changed();
}

void CMotorParamList::UploadChecked()
{
    if (!Connected()) {
        Tell(6277);
        return;
    }
    if (!AccessCode())
        return;
    if (m_kind == Kind::Motor) {
        // The rows are read only if the drive accepted this command; InitialRead carries on
        // without checking it.
        if (!m_env.link->WriteReg16(kRegSave, 2, 10)) {
            Tell(6277);
            return;
        }
        static const std::atomic<bool> never{false};
        if (m_env.sleep)
            m_env.sleep(500, never);
    }
    if (m_rows.empty()) {
        Tell(38302);
        return;
    }
    // Tells "nothing was checked" apart from "everything checked was read", which end in different
    // messages.
    bool any = false;
    for (MotorParamRow& row : m_rows) {
        if (!row.checked)
            continue;
        any = true;
        if (!ReadRow(row)) {
            // Rows read before the failure already hold new values, so the view is refreshed
            // before the message appears.
            Changed();
            Tell(6277);
            return;
        }
    }
    if (!any) {
        Tell(38302);
        return;
    }
    Changed();
    Tell(38303);
}

void CMotorParamList::DownloadChecked()
{
    if (!Connected()) {
        Tell(6277);
        return;
    }
    if (!AccessCode())
        return;
    if (m_rows.empty()) {
        Tell(38302);
        return;
    }
    int written = 0;
    for (const MotorParamRow& row : m_rows) {
        CDBPARAMETER r;
        // Passed over without a message: unchecked rows, unread rows, codes without a record and
        // records whose m_nRW is 2. They do not add to the written count.
        if (!row.checked || row.unread || !LookupParam(m_env, row.code, r) || r.m_nRW == 2)
            continue;
        // Keeps the low 32 bits, so a negative value goes out in two's complement: -1 becomes
        // 0xFFFFFFFF.
        const UINT low = static_cast<UINT>(row.value & 0xFFFFFFFF);
        bool ok = false;
        if (r.m_nWidth == 16)
            ok = m_env.link->WriteReg16(UINT(r.m_nAddress), low, 10);
        else if (r.m_nWidth == 32)
            ok = m_env.link->WriteReg32(UINT(r.m_nAddress), low, m_env.codes->ResolveLowWordFirst(), 10);
        // Rows sent before the failure stay written in the drive; the closing steps below are not
        // run for them.
        if (!ok) {
            Tell(6277);
            return;
        }
        ++written;
    }
    if (written == 0) {
        Tell(38302);
        return;
    }
    if (m_kind == Kind::Line) {
        FinishLineWrite();
        return;
    }
    // The saveMotorParams hook runs only after the drive has accepted this command.
    if (!m_env.link->WriteReg16(kRegSave, 1, 10)) {
        platform::MessageBox(nullptr,
                             QString::fromUtf8("操作失败，可能原因：需停机状态设定；设备通信失败。"));
        return;
    }
    if (m_env.saveMotorParams)
        m_env.saveMotorParams();
}

void CMotorParamList::FinishLineWrite()
{
    static const std::atomic<bool> never{false};
    if (m_env.sleep)
        m_env.sleep(500, never);
    ProgressRequest request;
    request.caption = LoadResString(35322);
    request.reg = int(kRegTaken);
    request.doneValue = 1;
    request.timeLimitMs = kTakenWaitMs;
    // Any result but IDOK counts as unconfirmed, and the restart is then not even offered.
    if (RunProgress(request).button != IDOK) {
        platform::MessageBox(
            m_env.owner,
            Tr("驱动器未在10秒内确认电机参数，未重新上电。",
               "The drive did not confirm the motor parameters within 10 s; it was not restarted."),
            QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    // The restart command goes out only when the user answers Yes.
    if (platform::MessageBox(m_env.owner, LoadResString(35321), QString(), MB_YESNO | MB_ICONQUESTION) ==
        IDYES)
        m_env.link->WriteReg16(kRegRestart, 1, 10);
}

void CMotorParamList::SelectAll(bool checked)
{
    for (MotorParamRow& row : m_rows)
        row.checked = checked ? TRUE : FALSE;
    Changed();
}

void CMotorParamList::Toggle(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    m_rows[static_cast<size_t>(row)].checked = !m_rows[static_cast<size_t>(row)].checked;
    Changed();
}

void CMotorParamList::SetItemValue(int index, std::int64_t value)
{
    if (index < 0 || index >= RowCount())
        return;
    // The value is raw, not scaled. Setting it also checks the row, so the next DownloadChecked
    // includes it, and ends its unread state.
    MotorParamRow& row = m_rows[static_cast<size_t>(index)];
    row.value = value;
    row.checked = TRUE;
    row.unread = false;
    Changed();
}

BOOL CMotorParamList::ApplyWizardValues(const setup::WizardValues& values, bool write)
{
    // Each value is written to the drive before its row is updated. If a write fails, the earlier
    // values are in both the drive and the list, and the failed row keeps its old value. Without
    // `write` only the list changes.
    for (const auto& [given, value] : values) {
        const QString code = given.trimmed();
        CDBPARAMETER r;
        // Blank codes and codes without a record are skipped and do not make the call fail.
        if (code.isEmpty() || !LookupParam(m_env, code, r))
            continue;
        if (write && !WriteParamByCode(m_env.codes, code, m_env.link, value)) {
            Changed();
            platform::MessageBox(m_env.owner, LoadResString(38709).replace(QLatin1String("%s"), code));
            return FALSE;
        }
        for (MotorParamRow& row : m_rows) {
            if (row.code.compare(code, Qt::CaseInsensitive) == 0) {
                row.value = r.ValueToRaw(value);
                row.unread = false;
            }
        }
    }
    Changed();
    // Used for both kinds here. It returns nothing, so the result is TRUE even if the drive does
    // not confirm or the user declines the restart.
    if (write)
        FinishLineWrite();
    return TRUE;
}

// ---- files ----

QByteArray CMotorParamList::FileBytes() const
{
    std::vector<std::pair<QString, QString>> lines;
    for (int i = 0; i < RowCount(); ++i) {
        CDBPARAMETER r;
        // a value the drive never gave is not saved as one
        if (!Row(i).unread && Record(i, r))
            lines.emplace_back(r.m_strCode, r.FormatValue(r.RawToValue(Row(i).value)));
    }
    return setup::FormatMotorParamFile(lines);
}

BOOL CMotorParamList::WriteMotorParamFile(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target in commit, which fails if a
    // write failed. The old file then remains as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    file.write(FileBytes());
    return file.commit() ? TRUE : FALSE;
}

BOOL CMotorParamList::ParseFile(const QByteArray& bytes, std::vector<std::pair<QString, std::int64_t>>& out,
                                QString* problem) const
{
    // On a refusal `out` may already hold the pairs before the bad line, so callers parse into a
    // local list and drop it.
    out.clear();
    const setup::MotorFilePairs file = setup::ReadMotorParamPairs(bytes);
    const auto refuse = [problem](int line, const QString& why) {
        if (problem)
            *problem = Tr("电机参数文件第%1行：%2，文件未读入。",
                          "Motor parameter file, line %1: %2; the file was not read.")
                           .arg(line)
                           .arg(why);
        return FALSE;
    };
    for (const setup::MotorFilePair& pair : file.pairs) {
        switch (setup::CheckMotorPair(pair)) {
        case setup::MotorPairFault::BadCode:
            return refuse(pair.line,
                          Tr("\"%1\"不是参数代码", "\"%1\" is not a parameter code").arg(pair.code.left(32)));
        case setup::MotorPairFault::LongValue:
            return refuse(
                pair.line,
                Tr("%1的数值超过19个字符", "the value of %1 is longer than 19 characters").arg(pair.code));
        default:
            break;
        }
        CDBPARAMETER r;
        // The code is tried as written, then in capitals, so "p0011" finds P0011. An unknown code
        // is not an error: its value is still checked for form, but the pair is left out of the
        // result.
        const bool known = LookupParam(m_env, pair.code, r) || LookupParam(m_env, pair.code.toUpper(), r);
        bool ok = false;
        std::int64_t raw = 0;
        const QString v = pair.value;
        const bool hexText = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        // Show type 1 takes the text as the raw integer, in decimal or with a 0x prefix: "0x1F"
        // gives 31. Other known records take a decimal number and scale it; hex text leaves ok
        // false there and is refused.
        if (known && r.m_nShowType == 1) {
            raw = hexText ? static_cast<std::int64_t>(v.mid(2).toULongLong(&ok, 16)) : v.toLongLong(&ok, 10);
        } else if (!hexText) {
            // The C locale makes the point the decimal sign whatever the user's settings, so files
            // can move between machines.
            const double value = QLocale::c().toDouble(v, &ok);
            // Keeps "inf", "nan" and very large numbers away from the conversion to an integer;
            // 1e15 itself is refused.
            ok = ok && std::isfinite(value) && std::fabs(value) < 1e15;
            if (known && ok)
                raw = r.ValueToRaw(value);
        } else if (!known) {
            v.mid(2).toULongLong(&ok, 16);
        }
        if (!ok)
            return refuse(pair.line,
                          Tr("\"%1\"不是%2的数值", "\"%1\" is not a value of %2").arg(v, pair.code));
        if (known)
            out.emplace_back(r.m_strCode, raw);
    }
    // A last code without a value is looked at after all pairs, so a fault in an earlier pair is
    // reported first.
    if (file.odd)
        return refuse(
            file.oddLine,
            Tr("参数代码\"%1\"缺少数值", "the code \"%1\" has no value").arg(file.oddToken.left(32)));
    return TRUE;
}

BOOL CMotorParamList::ApplyMotorFile(const QByteArray& bytes, QString* problem)
{
    std::vector<std::pair<QString, std::int64_t>> pairs;
    // The whole file is parsed before a row changes, so a refused file leaves the list as it was.
    if (!ParseFile(bytes, pairs, problem))
        return FALSE;
    // Only existing rows are updated, and they become checked. Codes without a row are ignored,
    // rows the file does not name keep their state, and for a repeated code the last value wins.
    for (const auto& [code, raw] : pairs) {
        for (MotorParamRow& row : m_rows) {
            if (row.code.compare(code, Qt::CaseInsensitive) == 0) {
                row.value = raw;
                row.checked = TRUE;
                row.unread = false;
            }
        }
    }
    Changed();
    return TRUE;
}

BOOL CMotorParamList::ApplyLineMotorFile(const QByteArray& bytes, QString* problem)
{
    std::vector<std::pair<QString, std::int64_t>> pairs;
    if (!ParseFile(bytes, pairs, problem))
        return FALSE;
    // Here the file defines the list: its known codes replace all rows, in file order, and a
    // repeated code gives a repeated row.
    m_rows.clear();
    for (const auto& [code, raw] : pairs)
        m_rows.push_back(MotorParamRow{code, raw});
    Changed();
    return TRUE;
}

BOOL CMotorParamList::ReadFile(const QString& path, bool line)
{
    QFile file(path);
    // A file that cannot be opened returns FALSE without a message; a refused one is explained to
    // the user first.
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    const QByteArray bytes = file.readAll();
    QString problem;
    if (!(line ? ApplyLineMotorFile(bytes, &problem) : ApplyMotorFile(bytes, &problem))) {
        platform::MessageBox(m_env.owner, problem, QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

BOOL CMotorParamList::ReadMotorParamFile(const QString& path)
{
    return ReadFile(path, false);
}

BOOL CMotorParamList::ReadLineMotorParamFile(const QString& path)
{
    return ReadFile(path, true);
}

void CMotorParamList::Changed()
{
    // The observer is optional, so the list also works without a view.
    if (m_observer)
        m_observer();
}

} // namespace kovalin
