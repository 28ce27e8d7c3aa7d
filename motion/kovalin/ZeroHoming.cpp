/*
 * Translates between a homing mode number and four dependent choices, moves the homing parameters
 * to and from drive registers, and runs homing from the PC. The mode table is the common source: a
 * choice in the combos leads to a row through FindSelectedMode, a mode number leads to one through
 * OnModeChanged, and both leave it in m_pCurrent for WriteHomingParams. OnInitDialog has to fill
 * the table and combos before the handlers are of use. Enabling writes the parameters, takes the
 * servo and starts the monitor, whose MonitorCycle posts results that OnHomingResult turns into
 * messages and state. OnDestroy stops the monitor and then releases the drive.
 */
#include "motion/kovalin/ZeroHoming.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"

#include <cmath>

namespace kovalin {

namespace {

constexpr const char* kOffsetTypeCode = "P1353";

// Origin and signal count from 1 into the text arrays below. The row {24, 3, 'P', 1, 3, ...} is
// mode 24 with the third origin text, positive direction, reversal and the third signal text.
struct ModeRow
{
    // The number as the drive's mode register holds it, negative ones in 16-bit two's complement.
    int mode;
    int origin;     // 1..8
    char direction; // 'P', 'N' or 0 (none)
    int reversal;   // 1 reverse, 0 no reversal, -1 none
    int signal;     // 1..10, 0 none
    // Resource ids of the method's picture, the first for Chinese and the second for any other
    // language.
    UINT picture, pictureEn;
};

// The methods in the order of the combos.
constexpr ModeRow kRows[] = {
    {35, 1, 0, -1, 0, 6838, 6998},  {34, 2, 'P', 0, 1, 6837, 6997},  {33, 2, 'N', 0, 1, 6836, 6996},
    {30, 3, 'N', 1, 2, 6835, 6995}, {29, 3, 'N', 1, 3, 6834, 6994},  {28, 3, 'N', 1, 4, 6833, 6993},
    {27, 3, 'N', 1, 5, 6832, 6992}, {26, 3, 'P', 1, 5, 6840, 6991},  {25, 3, 'P', 1, 4, 6839, 6990},
    {24, 3, 'P', 1, 3, 6831, 6989}, {23, 3, 'P', 1, 2, 6830, 6988},  {22, 3, 'N', 0, 4, 6829, 6987},
    {21, 3, 'N', 0, 5, 6828, 6986}, {20, 3, 'P', 0, 3, 6827, 6985},  {19, 3, 'P', 0, 2, 6826, 6984},
    {18, 4, 'P', 1, 6, 6825, 6983}, {17, 4, 'N', 1, 7, 6824, 6982},  {14, 5, 'N', 1, 2, 6823, 6981},
    {13, 5, 'N', 1, 3, 6822, 6980}, {12, 5, 'N', 1, 4, 6821, 6979},  {11, 5, 'N', 1, 5, 6820, 6978},
    {10, 5, 'P', 1, 5, 6819, 6977}, {9, 5, 'P', 1, 4, 6818, 6976},   {8, 5, 'P', 1, 3, 6817, 6975},
    {7, 5, 'P', 1, 2, 6816, 6974},  {6, 5, 'N', 0, 4, 6815, 6973},   {5, 5, 'N', 0, 5, 6814, 6972},
    {4, 5, 'P', 0, 3, 6813, 6971},  {3, 5, 'P', 0, 2, 6812, 6970},   {2, 6, 'P', 1, 8, 6811, 6969},
    {1, 6, 'N', 1, 9, 6810, 6968},  {-1, 7, 'N', 0, 10, 6176, 6176}, {-2, 7, 'P', 0, 10, 6177, 6177},
    {-5, 8, 0, -1, 0, 6206, 6206},
};

// Picked by a row's origin minus one, so both languages must keep the same order. The texts also
// act as keys when the combos are filtered, so two equal entries would merge into one choice.
const char* const kOriginZh[] = {"直接以当前位置为原点",          "直接以电机z信号为原点",
                                 "以外部原点开关为原点",          "以外部限位开关为原点",
                                 "以外部原点开关处的z信号为原点", "以外部限位开关处的z信号为原点",
                                 "以机械硬限位处的z信号为原点",   "就近Z信号回原"};
const char* const kOriginEn[] = {" directly to the current position for the origin ",
                                 " z signals directly to motor for origin ",
                                 " external origin switch as the origin ",
                                 " external limit switch as the origin ",
                                 " to external origin switch signal to the origin of z ",
                                 " to external limit switch signal to the origin of z ",
                                 " z signal at mechanical hard limit as origin ",
                                 " nearby Z signal back to the original "};
// S1 differs per mode in English; it is filled in below.
const char* const kSignalZh[] = {"电机z信号\t",
                                 "原点开关负方向侧下降沿",
                                 "原点开关负方向侧上升沿",
                                 "原点开关正方向侧上升沿",
                                 "原点开关正方向侧下降沿",
                                 "正向限位开关下降沿",
                                 "负向限位开关下降沿",
                                 "遇正向限位开关反转后，碰到的第一个电机z信号",
                                 "遇负向限位开关反转后，碰到的第一个电机z信号",
                                 "遇机械极限后反转，碰到的第一个电机z信号"};
// Must stay in the order of the Chinese list, since one signal number picks from either. Entry 1
// is replaced for mode 33 when the table is built.
const char* const kSignalEn[] = {
    " Motor z signal ",
    " origin switch negative lateral direction falling edge ",
    " origin switch side up along the negative direction ",
    " origin switch direction side rising along the ",
    " origin switch is lateral direction falling edge ",
    " falling edge positive limit switch ",
    " negative limit switches falling edge ",
    " in the positive limit switch after inversion, The first motor z signal encountered ",
    " encounter negative limit switch after inversion, The first motor z signal encountered ",
    " reversal after mechanical limit, The first motor z signal encountered "};

// Ignores case but not spaces, so the leading and trailing blanks of the English texts count.
bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Builds 34 items, or 33 without nearestZ. Any language but simplified Chinese gets the English
// texts. The items are held by pointer, so their addresses stay good when the vector is moved into
// the controller.
std::vector<std::unique_ptr<ZeroModeItem>> BuildModeTable(LANGID language, bool nearestZ)
{
    const bool zh = language == LANG_CHINESE_SIMPLIFIED;
    std::vector<std::unique_ptr<ZeroModeItem>> table;
    for (const ModeRow& r : kRows) {
        // This is the only row with origin 8, so leaving it out also removes that text from the
        // origin combo.
        if (r.mode == -5 && !nearestZ)
            continue;
        auto item = std::make_unique<ZeroModeItem>();
        item->nMode = r.mode;
        item->nPicture = zh ? r.picture : r.pictureEn;
        item->strOrigin = QString::fromUtf8(zh ? kOriginZh[r.origin - 1] : kOriginEn[r.origin - 1]);
        // A choice that doesn't apply still gets a text, empty or one blank, and so becomes a
        // combo entry. Mode 35 depends on it: FindSelectedMode wants a selection in all four
        // combos.
        const QString none = zh ? QString() : QStringLiteral(" ");
        if (r.direction == 0)
            item->strDirection = none;
        else if (zh)
            item->strDirection = QString::fromUtf8(r.direction == 'P' ? "正方向" : "负方向");
        else
            item->strDirection = r.direction == 'P' ? QStringLiteral(" positive direction ")
                                                    : QStringLiteral(" negative direction ");
        // Has to come before the tests of reversal as a truth value, because -1 would count as a
        // reversal there.
        if (r.reversal < 0)
            item->strReversal = none;
        else if (zh)
            item->strReversal = QString::fromUtf8(r.reversal ? "反转" : "不反转");
        else // English keeps " reverse " for all but the mechanical-limit methods
            item->strReversal =
                r.mode == -1 || r.mode == -2 ? QStringLiteral(" no reversal ") : QStringLiteral(" reverse ");
        // Handles 0 first; the lookup below would otherwise use index -1.
        if (r.signal == 0)
            item->strSignal = none;
        else if (!zh && r.signal == 1 && r.mode == 33)
            item->strSignal = QStringLiteral(" z motor signal");
        else
            item->strSignal = QString::fromUtf8(zh ? kSignalZh[r.signal - 1] : kSignalEn[r.signal - 1]);
        table.push_back(std::move(item));
    }
    return table;
}

// ---- combos ----

BOOL CheckHomingRanges(QWidget* owner, const HomingValues& v, std::int64_t offsetMin, std::int64_t offsetMax,
                       std::int64_t timeRaw)
{
    // Shows the text and yields FALSE, so the caller learns of the first value out of range and no
    // further ones.
    const auto refuse = [owner](const QString& text) {
        platform::MessageBox(owner, text);
        return FALSE;
    };
    if (v.accDec < 0 || v.accDec > 65535)
        return refuse(QString::fromUtf8("回零加减速度超范围[0, 65535]。"));
    if (v.highSpeed < 0 || v.highSpeed > 3000)
        return refuse(QString::fromUtf8("回零高速度超范围[0, 3000]。"));
    if (v.lowSpeed < 0 || v.lowSpeed > 1000)
        return refuse(QString::fromUtf8("回零低速度超范围[0, 1000]。"));
    // The caller's limits are inclusive and also appear in the message, so the text can't drift
    // from the check.
    if (v.offset < offsetMin || v.offset > offsetMax)
        return refuse(QString::fromUtf8("原点偏置超范围[%1, %2]。").arg(offsetMin).arg(offsetMax));
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too. The raw register value is tested as well, because it must fit 16 bits.
    if (!(v.searchTime >= 0.0 && v.searchTime <= 655.35) || timeRaw > 65535)
        return refuse(QString::fromUtf8("原点超时时间超范围[0.00, 655.35]。"));
    return TRUE;
}

// Leaves no selection, so a fill that finds no entries ends with sel at -1.
void ZeroCombo::Clear()
{
    texts.clear();
    data.clear();
    sel = -1;
}

// Both lists grow together, which lets one index serve the text and its number.
void ZeroCombo::Add(const QString& text, int itemData)
{
    texts.append(text);
    data.append(itemData);
}

// The filters call this before adding, which keeps each text in a list once.
int ZeroCombo::Find(const QString& text) const
{
    for (int i = 0; i < texts.size(); ++i)
        if (SameText(texts[i], text))
            return i;
    return -1;
}

// An unknown text leaves the selection as it was and reports false.
bool ZeroCombo::Select(const QString& text)
{
    const int i = Find(text);
    if (i < 0)
        return false;
    sel = i;
    return true;
}

// ---- the dialog's logic ----

CZeroHoming::CZeroHoming(MotionEnv env) : m_env(std::move(env)), m_monitor(m_env.sleep)
{
    // The parameters can be edited from the start, but homing can't be started until enabling has
    // succeeded.
    EnableParamControls(true);
    m_ctrl[IDC_START] = false;
}

CZeroHoming::~CZeroHoming()
{
    // The monitor's callback uses this object, so it must have ended before the members go. The
    // drive is not released here; that is the work of OnDestroy.
    m_monitor.Stop();
}

void CZeroHoming::OnInitDialog(LANGID language)
{
    // Qualified because the member function of the same name would hide the free one.
    OnInitDialog(kovalin::BuildModeTable(language, m_bNearestZ));
}

// The order matters: the table feeds the combos, the offset type list must exist before its value
// is read, and OnModeChanged comes last to spread the mode that was read over the four combos.
void CZeroHoming::OnInitDialog(std::vector<std::unique_ptr<ZeroModeItem>> table)
{
    m_nStartText = 6286;
    m_ctrl[IDC_START] = false;
    if (m_env.linearMotor) {
        m_strSpeedUnit = QStringLiteral("mm/s");
        m_strAccUnit = QStringLiteral("mm/s*s");
    } else {
        m_strSpeedUnit = QStringLiteral("rpm");
        m_strAccUnit = QStringLiteral("rpm/s");
    }
    // Points into the old table, so it is cleared before that table is replaced.
    m_pCurrent = nullptr;
    m_table = std::move(table);
    FillOriginCombo();
    FillModeCombo();
    FillOffsetTypeCombo();
    // A failed read doesn't stop the opening; fields not reached keep their earlier values.
    ReadHomingParams();
    OnModeChanged();
}

void CZeroHoming::BuildModeTable(LANGID language)
{
    m_pCurrent = nullptr;
    m_table = kovalin::BuildModeTable(language, m_bNearestZ);
}

// Starts a cascade: each fill selects its first entry and then fills the next combo from the rows
// that still match. In Chinese, origin 5 gives negative direction, reversal and signal 2, which is
// mode 14.
void CZeroHoming::FillOriginCombo()
{
    m_origin.Clear();
    for (const auto& item : m_table)
        if (m_origin.Find(item->strOrigin) < 0)
            m_origin.Add(item->strOrigin);
    if (!m_origin.texts.isEmpty())
        m_origin.sel = 0;
    FillDirectionCombo();
}

void CZeroHoming::FillDirectionCombo()
{
    m_direction.Clear();
    if (m_origin.sel < 0)
        return;
    const QString origin = m_origin.Selected();
    // Rows are filtered by text and repeats dropped, so the entries follow the order of the table.
    for (const auto& item : m_table)
        if (SameText(item->strOrigin, origin) && m_direction.Find(item->strDirection) < 0)
            m_direction.Add(item->strDirection);
    if (m_direction.texts.isEmpty())
        return;
    m_direction.sel = 0;
    FillReversalCombo();
}

// Needs both choices above it, as the rows must match origin and direction.
void CZeroHoming::FillReversalCombo()
{
    m_reversal.Clear();
    if (m_origin.sel < 0 || m_direction.sel < 0)
        return;
    const QString origin = m_origin.Selected(), direction = m_direction.Selected();
    for (const auto& item : m_table)
        if (SameText(item->strOrigin, origin) && SameText(item->strDirection, direction) &&
            m_reversal.Find(item->strReversal) < 0)
            m_reversal.Add(item->strReversal);
    if (m_reversal.texts.isEmpty())
        return;
    m_reversal.sel = 0;
    FillSignalCombo();
}

// The last level of the cascade, matching on all three choices above it.
void CZeroHoming::FillSignalCombo()
{
    m_signal.Clear();
    if (m_origin.sel < 0 || m_direction.sel < 0 || m_reversal.sel < 0)
        return;
    const QString origin = m_origin.Selected(), direction = m_direction.Selected(),
                  reversal = m_reversal.Selected();
    for (const auto& item : m_table)
        if (SameText(item->strOrigin, origin) && SameText(item->strDirection, direction) &&
            SameText(item->strReversal, reversal) && m_signal.Find(item->strSignal) < 0)
            m_signal.Add(item->strSignal);
    if (!m_signal.texts.isEmpty())
        m_signal.sel = 0;
}

// Adds each row without dropping repeats and carries the mode number as item data. Nothing is
// selected, so the combo stays without a choice until a mode is read or found.
void CZeroHoming::FillModeCombo()
{
    m_mode.Clear();
    for (const auto& item : m_table)
        m_mode.Add(ModeText(item->nMode), item->nMode);
}

void CZeroHoming::FillOffsetTypeCombo()
{
    CDBPARAMETER record;
    // The lookup is made only when the offset type is wanted at all. The result decides later
    // whether the parameter is read and written.
    m_bOffsetTypeKnown =
        m_bOffsetType && LookupParam(m_env, QString::fromLatin1(kOffsetTypeCode), record) != FALSE;
    if (!m_bOffsetTypeKnown)
        return;
    m_offsetType.Clear();
    for (const CSelectVal& s : record.m_arrSelects)
        m_offsetType.Add(s.m_strText, s.m_nValue);
    if (!m_offsetType.texts.isEmpty())
        m_offsetType.sel = 0;
}

// Returns the mode of the first row that matches all four texts, and also sets the picture,
// m_pCurrent and the mode combo. Without a match it returns -1 and leaves those as they were.
int CZeroHoming::FindSelectedMode()
{
    if (m_origin.sel < 0 || m_direction.sel < 0 || m_reversal.sel < 0 || m_signal.sel < 0)
        return -1;
    for (const auto& item : m_table) {
        if (SameText(item->strOrigin, m_origin.Selected()) &&
            SameText(item->strDirection, m_direction.Selected()) &&
            SameText(item->strReversal, m_reversal.Selected()) &&
            SameText(item->strSignal, m_signal.Selected())) {
            m_nPicture = item->nPicture;
            m_pCurrent = item.get();
            m_mode.Select(ModeText(item->nMode));
            return item->nMode;
        }
    }
    return -1;
}

// The way back from a mode number to the four choices; without a selected mode nothing changes.
void CZeroHoming::OnModeChanged()
{
    if (m_mode.sel < 0 || m_mode.sel >= m_mode.data.size())
        return;
    const int mode = m_mode.data[m_mode.sel];
    const ZeroModeItem* found = nullptr;
    for (const auto& item : m_table)
        if (item->nMode == mode) {
            found = item.get();
            break;
        }
    if (!found)
        return;
    // Each selection comes before the fill that depends on it, since a fill resets all lower
    // combos to their first entries. Selecting all four first would lose the lower three.
    m_origin.Select(found->strOrigin);
    FillDirectionCombo();
    m_direction.Select(found->strDirection);
    FillReversalCombo();
    m_reversal.Select(found->strReversal);
    FillSignalCombo();
    m_signal.Select(found->strSignal);
    // Taken from the row with this number, not from a match of the texts.
    m_pCurrent = found;
    m_nPicture = found->nPicture;
}

// A new origin resets the three choices below it to their first matches, then the row they name
// becomes the current one.
void CZeroHoming::OnOriginChanged(int sel)
{
    m_origin.sel = sel;
    FillDirectionCombo();
    FindSelectedMode();
}

void CZeroHoming::OnDirectionChanged(int sel)
{
    m_direction.sel = sel;
    FillReversalCombo();
    FindSelectedMode();
}

void CZeroHoming::OnReversalChanged(int sel)
{
    // The choices above stay as they are; only the signal list depends on this one.
    m_reversal.sel = sel;
    FillSignalCombo();
    FindSelectedMode();
}

void CZeroHoming::OnSignalChanged(int sel)
{
    // Nothing depends on the signal, so no list is refilled.
    m_signal.sel = sel;
    FindSelectedMode();
}

void CZeroHoming::OnModeSelected(int sel)
{
    m_mode.sel = sel;
    OnModeChanged();
}

// ---- parameters ----

BOOL CZeroHoming::ReadHomingParams()
{
    // Reads one register after another and gives up at the first failure, with the values read so
    // far already stored.
    CInterfaceModbusRtu* link = m_env.link;
    UINT v = 0;
    if (!link->ReadReg16(0x132D, &v, 10))
        return FALSE;
    // The cast restores the sign: 0xFFFB becomes -5. A mode that the table lacks leaves the combo
    // unselected on opening, so no method is current until the user picks one.
    m_mode.Select(ModeText(static_cast<std::int16_t>(v)));
    // A model without the offset type has no such parameter: skip it rather than stop here.
    if (m_bOffsetTypeKnown) {
        double type = 0;
        if (!ReadParamByCode(m_env.codes, QString::fromLatin1(kOffsetTypeCode), link, &type, 10))
            return FALSE;
        const int index = static_cast<int>(type);
        // The value is used as a position in the list; one outside it shows no choice.
        m_offsetType.sel = index >= 0 && index < m_offsetType.texts.size() ? index : -1;
    }
    if (!link->ReadReg16(0x132E, &v, 10))
        return FALSE;
    m_nHighSpeed = static_cast<int>(v);
    if (!link->ReadReg16(0x132F, &v, 10))
        return FALSE;
    m_nLowSpeed = static_cast<int>(v);
    if (!link->ReadReg16(0x1330, &v, 10))
        return FALSE;
    m_nAccDec = static_cast<int>(v);
    // The offset takes two registers, and the environment says which word comes first.
    if (!link->ReadReg32(0x1333, &v, m_env.lowWordFirst, 10))
        return FALSE;
    // Reinterprets the bits as signed, so 0xFFFFFFFF is read as -1.
    m_nOffset = static_cast<std::int32_t>(v);
    if (!link->ReadReg16(0x1331, &v, 10))
        return FALSE;
    // The register holds hundredths of a second: 1050 is 10.5 s.
    m_dSearchTime = v / 100.0;
    return TRUE;
}

UINT CZeroHoming::SearchTimeRaw(double seconds)
{
    // Rounds because a product may fall just short: 0.29 * 100 is slightly below 29 in a double,
    // and plain truncation would give 28. The upper limit of 655.35 gives 65535.
    return static_cast<UINT>(std::llround(seconds * 100.0));
}

BOOL CZeroHoming::ValidateHomingParams()
{
    auto refuse = [this](const QString& text) {
        platform::MessageBox(m_env.owner, text);
        return FALSE;
    };
    // An edition with Chinese texts overrides the language of the program.
    const LANGID language = m_bChineseTexts ? LANG_CHINESE_SIMPLIFIED : GetUILanguage();
    // Texts come from the environment's own source when it has one, else from the resources in the
    // chosen language.
    const auto text = [&](UINT id) {
        return m_env.texts && m_env.texts->text ? MotionText(m_env, id) : LoadResString(id, language);
    };
    // WriteHomingParams casts the values without checking them, so these limits are what keeps a
    // negative or oversized number out of the registers.
    if (m_nAccDec < 0 || m_nAccDec > 65535)
        return refuse(text(6292));
    if (m_nHighSpeed < 0 || m_nHighSpeed > 3000)
        return refuse(language == LANG_CHINESE_SIMPLIFIED
                          ? QString::fromUtf8("回零高速度超范围[0, 3000]。")
                          : QStringLiteral("Return to zero high speed exceeds range [0, 3000]."));
    if (m_nLowSpeed < 0 || m_nLowSpeed > 1000)
        return refuse(text(61447));
    if (m_nOffset < -1073741824LL || m_nOffset > 1073741824LL)
        return refuse(text(6293));
    if (!(m_dSearchTime >= 0.0 && m_dSearchTime <= 655.35) || SearchTimeRegister(m_dSearchTime) > 65535)
        return refuse(text(6294));
    return TRUE;
}

BOOL CZeroHoming::WriteHomingParams()
{
    return WriteHomingParams(m_env.link);
}

BOOL CZeroHoming::WriteHomingParams(CInterfaceModbusRtu* link)
{
    // No current method means there is no mode to send, as before a first choice or after OnClose.
    if (!m_pCurrent || !link)
        return FALSE;
    // The chain stops at the first failed write, and registers written before it keep their new
    // values. The mask makes a negative mode fit 16 bits: -5 goes out as 0xFFFB.
    if (!link->WriteReg16(0x132D, static_cast<UINT>(m_pCurrent->nMode) & 0xFFFF, 10) ||
        !link->WriteReg16(0x132E, static_cast<UINT>(m_nHighSpeed), 10) ||
        !link->WriteReg16(0x132F, static_cast<UINT>(m_nLowSpeed), 10) ||
        !link->WriteReg16(0x1330, static_cast<UINT>(m_nAccDec), 10) ||
        !link->WriteReg32(0x1333, static_cast<UINT>(static_cast<std::uint32_t>(m_nOffset)),
                          m_env.lowWordFirst, 10) ||
        !link->WriteReg16(0x1331, SearchTimeRegister(m_dSearchTime), 10))
        return FALSE;
    // Sent last and only if the parameter was found; without a choice 0 is written.
    if (m_bOffsetTypeKnown && !WriteParamByCode(m_env.codes, QString::fromLatin1(kOffsetTypeCode), link,
                                                m_offsetType.sel < 0 ? 0 : m_offsetType.sel))
        return FALSE;
    return TRUE;
}

void CZeroHoming::OnBnClickedWrite()
{
    // A refused value has already shown its own message, so nothing more is said.
    if (!ValidateHomingParams())
        return;
    platform::MessageBox(m_env.owner, MotionText(m_env, WriteHomingParams() ? 6291 : 6290));
}

// ---- enable, run, monitor ----

void CZeroHoming::OnBnClickedEnable()
{
    // The same button disables. The monitor is stopped before the registers are written, and the
    // results are ignored so that the window returns to its idle state even over a dead link.
    if (m_bEnabled) {
        m_bEnabled = false;
        StopMonitor();
        // Homing is stopped before the servo is given back.
        m_env.link->WriteReg16(0x302E, 0, 10);
        m_env.link->WriteReg16(0x3008, 0, 10);
        EnableParamControls(true);
        m_ctrl[IDC_START] = false;
        m_nStartText = 6286;
        m_env.link->WriteReg16(0x3000, 40, 10);
        m_bAnimating = false;
        m_bRunning = false;
        return;
    }
    if (!CheckServoReady(m_env))
        return;
    if (m_env.link->CheckPoleIdentify() != 0)
        return;
    // The parameters must be in the drive before the PC takes the servo, so a refused value or
    // failed write ends the attempt with nothing to undo in 0x3008.
    if (!ValidateHomingParams() || !WriteHomingParams())
        return;
    if (!m_env.link->WriteReg16(0x3008, 1, 10))
        return;
    if (!m_env.link->WriteReg16(0x3001, 1, 10)) {
        // Half enabled: give the servo back to the drive rather than leave it to the PC unwatched.
        m_env.link->WriteReg16(0x3008, 0, 10);
        platform::MessageBox(m_env.owner, MotionText(m_env, 6277));
        return;
    }
    m_bEnabled = true;
    // Locks the inputs so that they keep showing what was written.
    EnableParamControls(false);
    m_ctrl[IDC_START] = true;
    if (!m_monitor.IsRunning())
        m_monitor.Start([this] { return MonitorCycle(); });
}

void CZeroHoming::OnBnClickedStartHoming()
{
    // The button toggles, and a second press stops a run. Nothing here tests m_bEnabled: the
    // caller relies on IDC_START being enabled only while the servo is held.
    if (m_bRunning) {
        m_nStartText = 6286;
        m_env.link->WriteReg16(0x302E, 0, 10);
        m_bAnimating = false;
        m_bRunning = false;
        return;
    }
    // A start the drive never heard would wait for an end report that cannot come.
    if (!m_env.link->WriteReg16(0x302E, 1, 10)) {
        platform::MessageBox(m_env.owner, StartFailedText());
        return;
    }
    m_bAnimating = true;
    m_nStartText = 6289;
    // Set only once the drive has accepted the start, as this makes MonitorCycle ask for the end
    // report.
    m_bRunning = true;
}

QString CZeroHoming::StartFailedText() const
{
    return MotionText(m_env, 6290);
}

// One round of the monitor: link, keep-alive, fault, end of homing. Returning false ends the
// monitoring; results are posted for OnHomingResult to handle and not shown from here.
bool CZeroHoming::MonitorCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    // Checked before any register access and only if asked for and if the environment can tell.
    if (m_bWatchLink && m_env.connected && !m_env.connected()) {
        m_env.post(WM_HOMING_RESULT, 3, 0);
        return false;
    }
    link->WriteReg16(0x3000, 70, 10);
    UINT state = 0;
    // Bits 12 and 13 must both be set: 0x3000 gives 3 and counts as a fault, 0x1000 gives 1 and
    // doesn't. A failed read is no fault and is tried again next round.
    if (link->ReadReg16(0x2028, &state, 10) && ((state >> 12) & 3) == 3) {
        m_env.post(WM_HOMING_RESULT, 1, 0);
        return false;
    }
    if (m_bRunning) {
        UINT end = 0;
        if (link->ReadReg16(0x302D, &end, m_nResultAttempts)) {
            // 1 posts result 0 and 2 posts result 2; any other value means waiting on. Clearing
            // m_bRunning keeps the same end from being posted again, while the monitor goes on.
            if (end == 1) {
                m_env.post(WM_HOMING_RESULT, 0, 0);
                m_bRunning = false;
            } else if (end == 2) {
                m_env.post(WM_HOMING_RESULT, 2, 0);
                m_bRunning = false;
            }
        }
    }
    return true;
}

// Takes the four results of MonitorCycle: 0 and 2 end one run, 1 and 3 end the PC's hold on the
// servo.
void CZeroHoming::OnHomingResult(WPARAM result)
{
    CInterfaceModbusRtu* link = m_env.link;
    if (result == 0) {
        link->WriteReg16(0x302E, 0, 10);
        platform::MessageBox(m_env.owner, MotionText(m_env, 6287));
    } else if (result == 2) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 6288));
        link->WriteReg16(0x302E, 0, 10);
    } else if (result == 1 || result == 3) {
        // A servo fault or a lost link: the monitor has ended; the servo goes back to the drive.
        StopMonitor();
        link->WriteReg16(0x302E, 0, 10);
        link->WriteReg16(0x3000, 40, 10);
        link->WriteReg16(0x3008, 0, 10);
        platform::MessageBox(m_env.owner, AlarmText(m_env, result == 1 ? 1 : 3));
        // The window goes back to editing, and homing needs a new enable.
        m_bEnabled = false;
        EnableParamControls(true);
        m_ctrl[IDC_START] = false;
    }
    // Common to all results. After 0 or 2 the servo stays enabled and the monitor running, so
    // homing can be started again at once.
    m_bAnimating = false;
    m_nStartText = 6286;
    m_bRunning = false;
}

void CZeroHoming::OnClose()
{
    // Cleared before the rows it points into. From here WriteHomingParams returns FALSE, while a
    // running monitor is not affected because it doesn't use the table.
    m_pCurrent = nullptr;
    m_table.clear();
}

void CZeroHoming::OnDestroy()
{
    // The monitor first: a cycle in flight would write its keep-alive 70 after the release's 40.
    StopMonitor();
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x302E, 0, 10);
    // The 40 is written only for editions that ask for it; the two writes above are made in any
    // case.
    if (m_bReleaseTestMode)
        m_env.link->WriteReg16(0x3000, 40, 10);
    m_pCurrent = nullptr;
    m_table.clear();
}

void CZeroHoming::StopMonitor()
{
    m_monitor.Stop();
}

// Covers the inputs locked while the servo is held. The start button is not among them, so callers
// set it separately.
void CZeroHoming::EnableParamControls(bool e)
{
    for (int id : {IDC_ACC, IDC_HIGH, IDC_LOW, IDC_OFFSET, IDC_SEARCH, IDC_ORIGIN, IDC_DIRECTION, IDC_SIGNAL,
                   IDC_REVERSAL, IDC_MODE})
        m_ctrl[id] = e;
}

// An id without an entry counts as enabled, so only controls that get locked need one.
bool CZeroHoming::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

} // namespace kovalin
