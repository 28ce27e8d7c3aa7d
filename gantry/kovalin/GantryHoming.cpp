/*
 * Holds the homing values, moves them between the page and the drive registers, and runs the
 * enable, homing and release sequences. OnEnable checks the drive, writes the values, switches the
 * servo on and starts the worker; StatusCycle then repeats the keep-alive and posts faults and
 * homing results, which OnStatusRefresh turns into messages and register writes. The station,
 * enabled and running flags are atomic because the worker reads them while the page changes them.
 * The kind decides the mode list, the source of the texts and whether parameters go to one axis or
 * to both.
 */
#include "gantry/kovalin/GantryHoming.h"

#include "motion/kovalin/ServoReady.h"
#include "params/ParamScaling.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

constexpr const char* kOffsetTypeCode = "P1353";
const QString kLinkLost = QStringLiteral("设备通信已断开！");

} // namespace

const GantryHomingKind& GantryHomingKindOld()
{
    // Built at the first call and kept until the program ends, as CGantryHoming stores only a
    // reference to it. The list has 44 entries: 4 from -54 to -51 and 40 from -5 to 35 without 0.
    static const GantryHomingKind kind = [] {
        GantryHomingKind k;
        for (int m = -54; m <= -51; ++m)
            k.modes.push_back(m);
        for (int m = -5; m <= 35; ++m)
            if (m != 0)
                k.modes.push_back(m);
        return k;
    }();
    return kind;
}

const GantryHomingKind& GantryHomingKindV1()
{
    static const GantryHomingKind kind = [] {
        GantryHomingKind k;
        for (int m = -5; m <= 35; ++m)
            if (m != 0)
                k.modes.push_back(m);
        k.v1 = true;
        return k;
    }();
    return kind;
}

// Callers pass both a literal and an id, since the choice between them is made only here.
QString CGantryHoming::Text(const char* builtIn, UINT id) const
{
    return m_kind.v1 ? LoadResString(id) : QString::fromUtf8(builtIn);
}

// The kind and the axes are held by reference, so both must outlive this object.
CGantryHoming::CGantryHoming(const GantryHomingKind& kind, const CGantryAxes& axes, MotionPost post,
                             std::function<void()> toIdentify, QWidget* owner)
    : m_kind(kind), m_axes(axes), m_post(std::move(post)), m_toIdentify(std::move(toIdentify)),
      m_owner(owner), m_monitor(axes.MasterEnv().sleep)
{
}

CGantryHoming::~CGantryHoming()
{
    // The worker's callback uses this object, so it has to end before the members go. No register
    // is written here; the release words come from OnDestroy.
    m_monitor.Stop();
}

void CGantryHoming::Say(const QString& text) const
{
    platform::MessageBox(m_owner, text, QString(), MB_OK);
}

void CGantryHoming::OnInitDialog()
{
    m_mode.Clear();
    for (int mode : m_kind.modes)
        m_mode.Add(QString::number(mode), mode);
    m_mode.sel = m_mode.texts.isEmpty() ? -1 : 0;
    m_slaveMode.Clear();
    if (m_kind.v1) {
        m_slaveMode = m_mode;
        m_slaveMode.sel = m_mode.sel;
    }
    m_offsetType.Clear();
    CDBPARAMETER record;
    // When the parameter map lacks the code, the list stays empty and the flag keeps later reads
    // and writes away from this parameter.
    m_bOffsetTypeKnown =
        LookupParam(m_axes.MasterEnv(), QString::fromLatin1(kOffsetTypeCode), record) != FALSE;
    if (m_bOffsetTypeKnown)
        for (const CSelectVal& s : record.m_arrSelects)
            m_offsetType.Add(s.m_strText, s.m_nValue);
    m_offsetType.sel = m_offsetType.texts.isEmpty() ? -1 : 0;
    // Set before the read below, which takes its values from the selected station.
    m_bMaster = true;
    ReadHomingParams();
    m_strSpeedUnit = QStringLiteral("mm/s");
    m_strAccUnit = QStringLiteral("mm/s*s");
}

// Each field is assigned right after its own read, so a failure leaves the earlier fields new and
// the later ones as they were.
BOOL CGantryHoming::ReadHomingParams()
{
    const bool master = m_bMaster.load();
    UINT v = 0;
    if (!m_axes.AxisReadReg16(0x132D, &v, master))
        return FALSE;
    // The register holds a signed 16-bit mode: 0xFFCA becomes -54, where the unsigned reading
    // would give 65482, which is not in the list.
    m_mode.Select(QString::number(static_cast<std::int16_t>(v & 0xFFFF)));
    // A model without the offset type has no such parameter: the rest is still read.
    if (m_bOffsetTypeKnown) {
        double type = 0;
        const QString code = QString::fromLatin1(kOffsetTypeCode);
        const MotionEnv& env = m_axes.MasterEnv();
        if (!(master ? ReadParamByCode(env.codes, code, env.link, &type, kAttempts)
                     : m_axes.SlaveReadParamByCode(code, &type, kAttempts)))
            return FALSE;
        // The value serves as a position in the list, and the write sends the position back. A
        // value outside the list leaves the selection alone.
        const int index = static_cast<int>(type);
        if (index >= 0 && index < m_offsetType.texts.size())
            m_offsetType.sel = index;
    }
    if (!m_axes.AxisReadReg16(0x132E, &v, master))
        return FALSE;
    m_nHighSpeed = static_cast<int>(v & 0xFFFF);
    if (!m_axes.AxisReadReg16(0x132F, &v, master))
        return FALSE;
    m_nLowSpeed = static_cast<int>(v & 0xFFFF);
    if (!m_axes.AxisReadReg16(0x1330, &v, master))
        return FALSE;
    m_nAccDec = static_cast<int>(v & 0xFFFF);
    if (!m_axes.AxisLink(master)->ReadReg32(0x1333, &v, m_axes.MasterEnv().lowWordFirst, kAttempts))
        return FALSE;
    // The cast restores the sign: 0xFFFFFFFF becomes -1 instead of 4294967295.
    m_nOffset = static_cast<std::int32_t>(v);
    if (m_kind.v1) {
        if (!m_axes.SlaveReadReg(0x223D, &v, kAttempts))
            return FALSE;
        m_nGantryOffset = static_cast<std::int32_t>(v);
    }
    if (!m_axes.AxisReadReg16(0x1331, &v, master))
        return FALSE;
    // The register counts hundredths, so 50000 is shown as 500.0.
    m_dSearchTime = (v & 0xFFFF) / 100.0;
    return TRUE;
}

BOOL CGantryHoming::ValidateHomingParams() const
{
    const HomingValues v{m_nAccDec, m_nHighSpeed, m_nLowSpeed, m_nOffset, m_dSearchTime};
    // The two limits are minus and plus 2^30. The search time is passed a second time in
    // hundredths, the same integer that the write puts into 0x1331.
    return CheckHomingRanges(m_owner, v, -1073741824LL, 1073741824LL, params::ToHundredths(m_dSearchTime));
}

BOOL CGantryHoming::WriteHomingParamsV1() const
{
    const auto modeOf = [](const ZeroCombo& c) {
        // With no valid selection, mode 0 is sent.
        return c.sel >= 0 && c.sel < c.data.size() ? c.data[c.sel] : 0;
    };
    QString error;
    // The chain stops at the first failed write, and what was written before it stays in the
    // drives. A negative mode is cut to 16 bits, so -54 goes out as 0xFFCA, the form
    // ReadHomingParams turns back.
    if (!m_axes.AxisWriteReg16(0x132D, static_cast<UINT>(modeOf(m_mode)) & 0xFFFF, true) ||
        !m_axes.SlaveWriteReg(0x132D, static_cast<UINT>(modeOf(m_slaveMode)) & 0xFFFF, kAttempts) ||
        !m_axes.WriteReg16ToBoth(0x132E, static_cast<UINT>(m_nHighSpeed), &error) ||
        !m_axes.WriteReg16ToBoth(0x132F, static_cast<UINT>(m_nLowSpeed), &error) ||
        !m_axes.WriteReg16ToBoth(0x1330, static_cast<UINT>(m_nAccDec), &error) ||
        !m_axes.WriteReg1333ToBoth(static_cast<UINT>(static_cast<std::uint32_t>(m_nOffset)), &error) ||
        !m_axes.SlaveWriteReg(0x223D, static_cast<UINT>(static_cast<std::uint32_t>(m_nGantryOffset)),
                              kAttempts) ||
        !m_axes.WriteReg16ToBoth(0x1331, static_cast<UINT>(params::ToHundredths(m_dSearchTime)), &error))
        return FALSE;
    if (m_bOffsetTypeKnown &&
        !m_axes.WriteParamByCodeToBoth(QString::fromLatin1(kOffsetTypeCode),
                                       m_offsetType.sel < 0 ? 0 : m_offsetType.sel, &error))
        return FALSE;
    return TRUE;
}

BOOL CGantryHoming::WriteHomingParams() const
{
    if (m_kind.v1)
        return WriteHomingParamsV1();
    const bool master = m_bMaster.load();
    const int mode = m_mode.sel >= 0 && m_mode.sel < m_mode.data.size() ? m_mode.data[m_mode.sel] : 0;
    if (!m_axes.AxisWriteReg16(0x132D, static_cast<UINT>(mode) & 0xFFFF, master) ||
        !m_axes.AxisWriteReg16(0x132E, static_cast<UINT>(m_nHighSpeed), master) ||
        !m_axes.AxisWriteReg16(0x132F, static_cast<UINT>(m_nLowSpeed), master) ||
        !m_axes.AxisWriteReg16(0x1330, static_cast<UINT>(m_nAccDec), master) ||
        !m_axes.AxisWriteReg32(0x1333, static_cast<UINT>(static_cast<std::uint32_t>(m_nOffset)), master) ||
        !m_axes.AxisWriteReg16(0x1331, static_cast<UINT>(params::ToHundredths(m_dSearchTime)), master))
        return FALSE;
    if (m_bOffsetTypeKnown && !m_axes.AxisWriteParamByCode(QString::fromLatin1(kOffsetTypeCode), master,
                                                           m_offsetType.sel < 0 ? 0 : m_offsetType.sel))
        return FALSE;
    return TRUE;
}

void CGantryHoming::ServoOff(bool master) const
{
    if (!m_axes.AxisWriteReg16(0x3008, 0, master))
        Say(kLinkLost);
}

BOOL CGantryHoming::OnEnable()
{
    const bool master = m_bMaster.load();
    if (m_bEnabled.load()) {
        // Cleared first, so that a fault report still waiting in the queue is dropped by
        // OnStatusRefresh.
        m_bEnabled = false;
        // The worker must end before the 40 goes into 0x3000; a further cycle would overwrite it
        // with 70.
        m_monitor.Stop();
        m_axes.AxisWriteReg16(0x302E, 0, master);
        ServoOff(master);
        m_bInputs = true;
        m_axes.AxisWriteReg16(0x3000, 40, master);
        m_bRunning = false;
        return TRUE;
    }
    if (!CheckDeviceReady(m_owner, m_axes.AxisLink(master)))
        return FALSE;
    // A drive that still needs its pole identification is not enabled; the user is sent to that
    // step instead.
    if (m_axes.CheckAxisPoleIdentify(master)) {
        if (m_toIdentify)
            m_toIdentify();
        return FALSE;
    }
    // The comparison picks the axis by kind: with v1 the follow check runs for the master, with
    // the older kind for the slave.
    if (master == m_kind.v1 && !m_axes.CheckFollowEnableOff())
        return FALSE;
    if (!ValidateHomingParams())
        return FALSE;
    // Half-written parameters or a servo the drive never took: said, not left to look done.
    if (!WriteHomingParams() || !m_axes.AxisWriteReg16(0x3008, 1, master)) {
        Say(kLinkLost);
        return FALSE;
    }
    if (!m_axes.AxisWriteReg16(0x3001, 1, master)) {
        // The servo was already switched on above, so it is taken back before the message box
        // holds up the code.
        m_axes.AxisWriteReg16(0x3008, 0, master);
        Say(kLinkLost);
        return FALSE;
    }
    // Set before the worker starts, because its first cycle may already report a fault, and
    // OnStatusRefresh ignores a fault while this flag is false.
    m_bEnabled = true;
    m_bInputs = false;
    m_monitor.Start([this] { return StatusCycle(); });
    return TRUE;
}

void CGantryHoming::OnHoming()
{
    const bool master = m_bMaster.load();
    if (m_bRunning.load()) {
        m_axes.AxisWriteReg16(0x302E, 0, master);
        m_bRunning = false;
        return;
    }
    // A start the drive never heard would wait for an end report that cannot come.
    if (!m_axes.AxisWriteReg16(0x302E, 1, master)) {
        Say(kLinkLost);
        return;
    }
    // Set only after the start was written, since StatusCycle reads the homing result only while
    // this is true.
    m_bRunning = true;
}

bool CGantryHoming::StatusCycle()
{
    const bool master = m_bMaster.load();
    m_axes.AxisWriteReg16(0x3000, 70, master);
    // State 3 is reported once and ends the worker. The enabled flag stays set, as OnStatusRefresh
    // needs it to carry out the release.
    if (m_axes.GetAxisServoState(master) == 3) {
        if (m_post)
            m_post(WM_GANTRY_HOMING_STATUS, 1, 0);
        return false;
    }
    if (m_bRunning.load()) {
        UINT status = 0;
        if (m_axes.AxisReadReg16(0x302D, &status, master)) {
            status &= 0xFFFF;
            // The exchange lets a run be reported once: if OnHoming has stopped it since the check
            // above, it returns false and nothing is posted. Status 1 goes out as report 0 and
            // status 2 as report 2; other values leave the run going.
            if ((status == 1 || status == 2) && m_bRunning.exchange(false) && m_post)
                m_post(WM_GANTRY_HOMING_STATUS, status == 1 ? 0 : 2, 0);
        }
    }
    return true;
}

void CGantryHoming::OnStatusRefresh(WPARAM report)
{
    const bool master = m_bMaster.load();
    switch (report) {
    case 0:
        m_axes.AxisWriteReg16(0x302E, 0, master);
        Say(Text("回零完成", 38510));
        break;
    case 2:
        Say(Text("回零失败", 38511));
        m_axes.AxisWriteReg16(0x302E, 0, master);
        break;
    case 1: {
        if (!m_bEnabled.load())
            break;
        m_axes.AxisWriteReg16(0x302E, 0, master);
        m_axes.AxisWriteReg16(0x3000, 40, master);
        // The drive is released before the first message box, which waits for the user. The result
        // is kept so that a lost link is told after the fault itself.
        const bool off = m_axes.AxisWriteReg16(0x3008, 0, master);
        Say(Text("设备故障", 6283));
        if (!off)
            Say(kLinkLost);
        m_monitor.Stop();
        m_bEnabled = false;
        m_bInputs = true;
        break;
    }
    default:
        return;
    }
    // Reports 0, 1 and 2 all end the run, even a fault that came after the release; an unknown
    // report has returned before this.
    m_bRunning = false;
}

void CGantryHoming::OnDestroy()
{
    // The worker first: its next keep-alive would take the drive back after the release.
    m_monitor.Stop();
    const bool master = m_bMaster.load();
    ServoOff(master);
    m_axes.AxisWriteReg16(0x302E, 0, master);
    m_axes.AxisWriteReg16(0x3000, 40, master);
    m_bEnabled = false;
    m_bRunning = false;
}

void CGantryHoming::SelectStation(bool master)
{
    // Changing the station while enabled would send the keep-alive and the release words to the
    // other drive.
    if (!m_bEnabled.load())
        m_bMaster = master;
}

QString CGantryHoming::EnableText() const
{
    // The text names what the next click does, not the present state.
    return m_bEnabled.load() ? Text("使能OFF", 6278) : Text("使能ON", 6284);
}

QString CGantryHoming::HomingText() const
{
    return m_bRunning.load() ? Text("停止回零", 38503) : Text("开始回零", 38502);
}

} // namespace kovalin
