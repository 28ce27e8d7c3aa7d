/*
 * Keeps 16 position segments in memory, edits one at a time through the editor members, and moves
 * the table to and from a drive over Modbus or a file. InitTable has to run first, because
 * m_segments is empty until then. Loads from the drive or a file take segment values without limit
 * checks, so CheckDownload must pass before DownloadTasks, which divides by each speed. The
 * derived task editor adds a run from the PC: it downloads the table, starts the motion through
 * 0x302F and lets a monitor repeat MonitorCycle, which reports back by posted messages.
 */
#include "motion/kovalin/MultiTask.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "motion/kovalin/SingleWaveChart.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <algorithm>
#include <cstdlib>

namespace kovalin {

// Atomic because the monitor's cycle reads and flips it. It is not reset between runs, so a new
// run continues the alternation where the last one ended.
std::atomic<bool> g_bTaskKeepAliveHigh{true};

namespace {

// 2^30 = 1073741824. The checks accept -1073741823 to 1073741824, so the lower bound is one step
// nearer zero than the upper.
constexpr std::int64_t kMaxDistance = 1LL << 30;

// Five times the speed, capped at 5000: speed 200 gives 1000, speed 1 gives 5, and from speed 1000
// upwards the result stays 5000.
std::int64_t AccLimitFor(std::int64_t speed)
{
    return std::min<std::int64_t>(speed * 5000 / 1000, 5000);
}

} // namespace

// ---- the table ----

CMultiTaskTable::CMultiTaskTable(MotionEnv env) : m_env(std::move(env))
{
    // The editor's speed also seeds the segments in CreateTasks, so on these motors the whole
    // table starts at 50 instead of 200.
    if (m_env.ddrMotor)
        m_nSpeed = 50;
}

// m_nSpeedLimit must be set before this call, since the range text is built from it here and is
// not refreshed later in this class.
void CMultiTaskTable::InitTable()
{
    // The segments must exist before UpdateRangeFlags, which indexes them without checking the
    // vector's size.
    CreateTasks();
    m_nEnd = 0;
    m_nStart = 0;
    UpdateRangeFlags();
    m_nMode = 0;
    m_nTask = 0;
    m_nCommandType = 0;
    m_strSpeedRange =
        FormatText(m_env.linearMotor ? QStringLiteral("mm/s [1, %d]") : QStringLiteral("rpm [1, %d]"),
                   {QString::number(m_nSpeedLimit)});
    UpdateAccLimit();
}

// Replaces the whole table, so earlier edits are lost. Numbers count from 1 while the indexes
// count from 0; SelectSegment subtracts the 1 again.
void CMultiTaskTable::CreateTasks()
{
    m_segments.assign(kTaskSegments, MotionTaskSegment());
    for (int i = 0; i < kTaskSegments; ++i) {
        m_segments[static_cast<size_t>(i)].speed = m_nSpeed;
        m_segments[static_cast<size_t>(i)].number = i + 1;
    }
}

// Virtual, and used by both CheckSegment and UpdateAccLimit, so an override changes the editor's
// limit and the download check together.
std::int64_t CMultiTaskTable::AccLimit(std::int64_t speed) const
{
    return AccLimitFor(speed);
}

// Must follow a change of the editor's speed, because ValidateTask compares with the stored
// m_nAccLimit. An acc-dec above the new limit is pulled down: at speed 1 the limit is 5, so 10
// becomes 5. The stored segments are not touched.
void CMultiTaskTable::UpdateAccLimit()
{
    m_nAccLimit = static_cast<int>(AccLimit(m_nSpeed));
    m_strAccRange = QStringLiteral("[0, %1]").arg(m_nAccLimit);
    if (m_nAccDec > m_nAccLimit)
        m_nAccDec = m_nAccLimit;
}

// Returns 0 for a good segment, otherwise the message id of the first failed check. The speed is
// tested before the acc-dec because the acc-dec limit is derived from it. The text pointer may be
// null when only the id is wanted.
UINT CMultiTaskTable::CheckSegment(const MotionTaskSegment& s, QString* text) const
{
    UINT id = 0;
    std::int64_t arg = 0;
    if (s.distance < -(kMaxDistance - 1) || s.distance > kMaxDistance)
        id = 38006;
    else if (s.speed < 1 || s.speed > m_nSpeedLimit)
        id = 38007, arg = m_nSpeedLimit;
    else if (s.accDec < 0 || s.accDec > AccLimit(s.speed))
        id = 38008, arg = AccLimit(s.speed);
    else if (s.wait < 0 || s.wait > 10000)
        id = 38009;
    // Only 38007 and 38008 take a number, the limit that was exceeded.
    if (id && text)
        *text = (id == 38007 || id == 38008) ? FormatText(MotionText(m_env, id), {QString::number(arg)})
                                             : MotionText(m_env, id);
    return id;
}

BOOL CMultiTaskTable::ValidateTask()
{
    // the editor's acc-dec limit is the one its speed field last set
    const auto refuse = [this](const QString& text) {
        platform::MessageBox(m_env.owner, text);
        return FALSE;
    };
    if (m_nDistance < -(kMaxDistance - 1) || m_nDistance > kMaxDistance)
        return refuse(MotionText(m_env, 38006));
    if (m_nSpeed < 1 || m_nSpeed > m_nSpeedLimit)
        return refuse(FormatText(MotionText(m_env, 38007), {QString::number(m_nSpeedLimit)}));
    if (m_nAccDec < 0 || m_nAccDec > m_nAccLimit)
        return refuse(FormatText(MotionText(m_env, 38008), {QString::number(m_nAccLimit)}));
    if (m_nWait < 0 || m_nWait > 10000)
        return refuse(MotionText(m_env, 38009));
    return TRUE;
}

// Start and end are inclusive indexes: start 2 and end 4 mark the segments numbered 3 to 5. With
// -1 on either side the old flags stay as they are, and a start after the end clears every flag.
void CMultiTaskTable::UpdateRangeFlags()
{
    if (m_nStart < 0 || m_nStart >= kTaskSegments || m_nEnd < 0 || m_nEnd >= kTaskSegments)
        return;
    for (int i = 0; i < kTaskSegments; ++i)
        m_segments[static_cast<size_t>(i)].inRange = m_nStart <= i && i <= m_nEnd ? 1 : 0;
}

// An index outside the table leaves the editor untouched. Otherwise m_nTask follows the selection,
// and OnBnClickedApply later writes back to that segment.
bool CMultiTaskTable::SelectSegment(int index)
{
    if (index < 0 || index >= static_cast<int>(m_segments.size()))
        return false;
    const MotionTaskSegment& s = m_segments[static_cast<size_t>(index)];
    m_nDistance = s.distance;
    m_nSpeed = s.speed;
    m_nAccDec = s.accDec;
    m_nWait = s.wait;
    m_nTask = static_cast<int>(s.number) - 1;
    return true;
}

bool CMultiTaskTable::OnBnClickedApply()
{
    if (!ValidateTask())
        return false;
    if (m_nTask < 0 || m_nTask >= static_cast<int>(m_segments.size()))
        return false;
    MotionTaskSegment& s = m_segments[static_cast<size_t>(m_nTask)];
    s.distance = m_nDistance;
    s.speed = m_nSpeed;
    s.accDec = m_nAccDec;
    s.wait = m_nWait;
    return true;
}

// Resets the four motion values of every segment in memory only; numbers, range flags, run
// settings and the drive stay unchanged.
void CMultiTaskTable::OnBnClickedRestore()
{
    for (MotionTaskSegment& s : m_segments) {
        s.distance = 10000;
        s.speed = 200;
        s.accDec = 10;
        s.wait = 10;
    }
}

void CMultiTaskTable::LoadFromDrive()
{
    CInterfaceModbusRtu* link = m_env.link;
    for (int i = 0; i < kTaskSegments; ++i) {
        // Five registers per segment: two for the distance, then speed, ramp and wait. Segment
        // index 1 starts at 0x1711, and index 15 ends at 0x175B.
        const UINT base = 0x170C + 5 * static_cast<UINT>(i);
        UINT distance = 0, speed = 0, ramp = 0, wait = 0;
        // The values go into locals first, so a segment is replaced only when its four reads
        // succeed. The first failure ends the loop: earlier segments hold the drive's values, this
        // one and the later ones keep their old values, and the run settings below are still read.
        if (!link->ReadReg32(base, &distance, m_env.lowWordFirst, 10) ||
            !link->ReadReg16(base + 2, &speed, 10) || !link->ReadReg16(base + 3, &ramp, 10) ||
            !link->ReadReg16(base + 4, &wait, 10))
            break;
        MotionTaskSegment& s = m_segments[static_cast<size_t>(i)];
        // The cast restores the sign: 0xFFFFD8F0 becomes -10000.
        s.distance = static_cast<std::int32_t>(distance);
        s.speed = speed;
        // The drive holds the time per 1000 speed units, the table the time for this segment's own
        // speed: ramp 50 at speed 200 gives 10.
        s.accDec = static_cast<std::int64_t>(ramp) * speed / 1000;
        s.wait = wait;
    }
    if (!m_bLoadRunSettings)
        return;
    // A value outside the list becomes -1, no selection. For the mode and the command type
    // CheckDownload then refuses the download until the user chooses.
    const auto choice = [](UINT v, int count) {
        return v < static_cast<UINT>(count) ? static_cast<int>(v) : -1;
    };
    UINT v = 0;
    if (link->ReadReg16(0x1700, &v, 10))
        m_nMode = choice(v, 2);
    // Read before 0x1701, because the end is computed from the start.
    if (link->ReadReg16(0x1705, &v, 10))
        m_nStart = choice(v, kTaskSegments);
    if (link->ReadReg16(0x1701, &v, 10)) {
        // 0x1701 holds a count, not an end: start 2 with count 3 gives end 4. The sum is 64 bits
        // wide, so a count of 0 goes negative instead of wrapping and ends up as -1.
        const std::int64_t end = static_cast<std::int64_t>(m_nStart) + v - 1;
        m_nEnd = end >= 0 && end < kTaskSegments ? static_cast<int>(end) : -1;
        UpdateRangeFlags();
    }
    if (link->ReadReg16(0x1704, &v, 10))
        m_nCommandType = choice(v, 2);
}

BOOL CMultiTaskTable::CheckDownload()
{
    // What would not run is refused here, before the drive's table is half overwritten.
    if (m_nMode < 0 || m_nCommandType < 0) {
        platform::MessageBox(m_env.owner, MotionTr(m_env, "请选择运行方式和指令类型。",
                                                   "Please choose the run mode and the instruction type."));
        return FALSE;
    }
    // Also catches an end of -1 when a start is selected.
    if (m_nEnd < m_nStart) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 38010));
        return FALSE;
    }
    // Checks all 16 segments, not just those in the run range, because DownloadTasks writes them
    // all.
    for (const MotionTaskSegment& s : m_segments) {
        QString text;
        if (CheckSegment(s, &text)) {
            platform::MessageBox(
                m_env.owner,
                FormatText(MotionTr(m_env, "任务段%d：", "Task %d: "), {QString::number(s.number)}) + text);
            return FALSE;
        }
    }
    return TRUE;
}

// Call only after CheckDownload has passed: a speed of 0 would divide by zero below. A failed
// write returns at once, and what was written before it stays in the drive.
BOOL CMultiTaskTable::DownloadTasks()
{
    CInterfaceModbusRtu* link = m_env.link;
    for (int i = 0; i < kTaskSegments; ++i) {
        const MotionTaskSegment& s = m_segments[static_cast<size_t>(i)];
        const UINT base = 0x170C + 5 * static_cast<UINT>(i);
        // The ramp is converted back to time per 1000 speed units: 10 at speed 200 is written as
        // 50. The acc-dec limit of 5 × speed keeps it at 5000 or less. The division truncates, so
        // values can shrink on a round trip: 10 at speed 300 is written as 33 and reads back as 9.
        if (!link->WriteReg32(base, static_cast<UINT>(static_cast<std::uint32_t>(s.distance)),
                              m_env.lowWordFirst, 10) ||
            !link->WriteReg16(base + 2, static_cast<UINT>(s.speed), 10) ||
            !link->WriteReg16(base + 3, static_cast<UINT>(s.accDec * 1000 / s.speed), 10) ||
            !link->WriteReg16(base + 4, static_cast<UINT>(s.wait), 10))
            return FALSE;
    }
    // The run settings follow the segments, so a failed segment write leaves them as they were.
    // The count includes both ends: start 2 and end 4 give 3.
    return link->WriteReg16(0x1700, static_cast<UINT>(m_nMode), 10) &&
           link->WriteReg16(0x1705, static_cast<UINT>(m_nStart), 10) &&
           link->WriteReg16(0x1701, static_cast<UINT>(m_nEnd - m_nStart + 1), 10) &&
           link->WriteReg16(0x1704, static_cast<UINT>(m_nCommandType), 10);
}

MultiTaskFileData CMultiTaskTable::FileData() const
{
    MultiTaskFileData data;
    data.mode = m_nMode;
    data.commandType = m_nCommandType;
    // Takes the segments from index 0 through m_nEnd, whatever the start is, so that LoadFile can
    // derive the end from their number. An end of -1 gives an empty list.
    for (int i = 0; i <= m_nEnd && i < static_cast<int>(m_segments.size()); ++i)
        data.segments.push_back(m_segments[static_cast<size_t>(i)]);
    return data;
}

BOOL CMultiTaskTable::SaveFile(const QString& path) const
{
    return WriteFileBytes(path, MultiTaskFileBytes(FileData()));
}

// A file that cannot be read changes nothing. An invalid mode or command type is reported and set
// to -1, but the segments are still taken over.
BOOL CMultiTaskTable::LoadFile(const QString& path)
{
    MultiTaskFileData data;
    if (!ReadMultiTaskFile(path, &data))
        return FALSE;
    m_nMode = data.mode == 0 || data.mode == 1 ? data.mode : -1;
    m_nCommandType = data.commandType == 0 || data.commandType == 1 ? data.commandType : -1;
    if (m_nMode < 0 || m_nCommandType < 0)
        platform::MessageBox(m_env.owner,
                             FormatText(Tr("文件中的运行方式（%d）或指令类型（%d）无效，请重新选择。",
                                           "The file's run mode (%d) or instruction type (%d) is invalid; "
                                           "please choose them again."),
                                        {QString::number(data.mode), QString::number(data.commandType)}));
    const int n = static_cast<int>(data.segments.size());
    // Five segments give end index 4, an empty file gives -1. With more than 16 segments the end
    // stays as it was and the first 16 are copied.
    if (n <= kTaskSegments)
        m_nEnd = n - 1;
    // Segments beyond those in the file keep their present values, and each row keeps its own
    // number.
    for (int i = 0; i < std::min(n, kTaskSegments); ++i) {
        MotionTaskSegment& s = m_segments[static_cast<size_t>(i)];
        s.distance = data.segments[static_cast<size_t>(i)].distance;
        s.speed = data.segments[static_cast<size_t>(i)].speed;
        s.accDec = data.segments[static_cast<size_t>(i)].accDec;
        s.wait = data.segments[static_cast<size_t>(i)].wait;
    }
    UpdateRangeFlags();
    return TRUE;
}

void CMultiTaskTable::OnLoadFileButton()
{
    const QString path =
        platform::GetOpenFileName(m_env.owner, LoadResString(38011), QString::fromLatin1(kFileFilter));
    if (!path.isEmpty())
        LoadFile(path);
}

void CMultiTaskTable::OnSaveFileButton()
{
    const QString path =
        platform::GetSaveFileName(m_env.owner, LoadResString(38012), QString::fromLatin1(kFileFilter),
                                  QString::fromLatin1(kDefaultFileName));
    if (!path.isEmpty() && !SaveFile(path))
        platform::MessageBox(m_env.owner,
                             FormatText(Tr("无法保存文件 %s。", "Cannot save the file %s."), {path}));
}

// An id that was never switched counts as enabled, so m_ctrl needs entries only for controls that
// EnableTaskControls has touched.
bool CMultiTaskTable::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

QString CMultiTaskTable::CellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_segments.size()))
        return QString();
    const MotionTaskSegment& s = m_segments[static_cast<size_t>(row)];
    const std::int64_t values[] = {s.number, s.distance, s.speed, s.accDec, s.wait};
    return column >= 0 && column < 5 ? QString::number(values[column]) : QString();
}

// ---- the task editor's run ----

CMultiMotionTask::CMultiMotionTask(MotionEnv env) : CMultiTaskTable(std::move(env)), m_monitor(m_env.sleep) {}

// The monitor's callback holds this, so the worker has to be stopped while the object's members
// still exist.
CMultiMotionTask::~CMultiMotionTask()
{
    m_monitor.Stop();
}

// On a linear motor the scale is 1 / register 0x0031, read after the configured code is written to
// 0x0500; without a usable code or a nonzero reading it falls back to P0030 / 1000. Other motors
// take the 32-bit value at 0x0105. If no source can be read, m_dScale keeps its previous value.
void CMultiMotionTask::ReadMotorData()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (m_env.linearMotor) {
        bool fromResolution = false, ok = false;
        // Base 0 lets the code be given in decimal or with a 0x prefix.
        const UINT code = m_env.accessCode.trimmed().toUInt(&ok, 0);
        if (ok && !m_env.accessCode.trimmed().isEmpty()) {
            link->WriteReg16(0x0500, code & 0xFFFF, 10);
            UINT v = 0;
            if (link->ReadReg16(0x0031, &v, 10) && v != 0) {
                m_dScale = 1.0 / v;
                fromResolution = true;
            }
        } else {
            platform::LogWarning(QStringLiteral("task editor: no factory access code configured; "
                                                "the scale comes from P0030"));
        }
        double p0030 = 0;
        if (!fromResolution && ReadParamByCode(m_env.codes, QStringLiteral("P0030"), link, &p0030, 10))
            m_dScale = p0030 / 1000.0;
    } else {
        UINT v = 0;
        if (link->ReadReg32(0x0105, &v, m_env.lowWordFirst, 10))
            m_dScale = static_cast<double>(v);
    }
    ReadGears();
}

void CMultiMotionTask::ReadGears()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT gear = 0;
    if (link->ReadReg32(0x1303, &gear, m_env.lowWordFirst, 10))
        m_nGearNum = static_cast<int>(gear);
    if (link->ReadReg32(0x1305, &gear, m_env.lowWordFirst, 10))
        m_nGearDen = static_cast<int>(gear);
}

void CMultiMotionTask::OnInitDialog()
{
    CInterfaceModbusRtu* link = m_env.link;
    ReadMotorData();
    m_bOfflineCapable = m_bOfflineRow && HasParam(m_env, QString::fromLatin1(kOfflineCode));
    double offline = 0;
    if (m_bOfflineCapable &&
        ReadParamByCode(m_env.codes, QString::fromLatin1(kOfflineCode), link, &offline, 10))
        m_bOffline = offline == 65535.0;

    UINT limit = 0;
    // Has to come before InitTable, which puts the limit into the speed range text. A failed read
    // falls back to 1000.
    m_nSpeedLimit = link->ReadReg16(0x0011, &limit, 10) ? static_cast<int>(limit) : 1000;
    InitTable();
    m_strDistanceUnit = m_env.linearMotor ? QStringLiteral(" mm") : QStringLiteral("rev");
    m_strSpeedUnit = m_env.linearMotor ? QStringLiteral("mm/s") : QStringLiteral("rpm");
    if (m_pChart)
        m_pChart->m_strUnit = m_strSpeedUnit;
}

bool CMultiMotionTask::SelectSegment(int index)
{
    if (!CMultiTaskTable::SelectSegment(index))
        return false;
    DrawTaskProfile();
    return true;
}

// The profile is drawn first, and the segment is stored only when the chart accepts it. Without a
// chart DrawTaskProfile returns FALSE, so nothing is stored.
bool CMultiMotionTask::OnBnClickedApply()
{
    if (!ValidateTask() || m_nTask < 0 || m_nTask >= static_cast<int>(m_segments.size()))
        return false;
    if (!DrawTaskProfile())
        return false;
    MotionTaskSegment& s = m_segments[static_cast<size_t>(m_nTask)];
    s.distance = m_nDistance;
    s.speed = m_nSpeed;
    s.accDec = m_nAccDec;
    s.wait = m_nWait;
    return true;
}

// The sign is dropped, so the result is a length. On a rotary motor with the default gears and
// scale, 10000 gives 10000 × 1048576 / (10000 × 1048576) = 1 revolution.
double CMultiMotionTask::UserDistance(std::int64_t distance) const
{
    const double d = static_cast<double>(std::llabs(distance));
    if (m_env.linearMotor)
        return d * m_nGearNum * m_nGearDen * m_dScale;
    return d * m_nGearNum / (static_cast<double>(m_nGearDen) * m_dScale);
}

BOOL CMultiMotionTask::DrawTaskProfile()
{
    if (m_nSpeed == 0 || !m_pChart)
        return FALSE;
    return m_pChart->SetMoveProfile(static_cast<UINT>(m_nAccDec), static_cast<UINT>(m_nAccDec),
                                    static_cast<int>(m_nSpeed), static_cast<int>(m_nWait),
                                    UserDistance(m_nDistance));
}

void CMultiMotionTask::OnBnClickedConvert()
{
    m_strUserDistance = QString::asprintf("%.2f", UserDistance(m_nDistance));
}

// One button toggles the run: a click while m_bRunning is set stops it, otherwise the table is
// checked, downloaded and started.
void CMultiMotionTask::OnBnClickedRun()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (m_bRunning) {
        // The monitor is stopped before the 0 is written; otherwise a keep-alive word could follow
        // it into the same register 0x302F. The controls come back only when the 0 has gone out.
        StopRun();
        if (link->WriteReg16(0x302F, 0, 10))
            EnableTaskControls(true);
        else
            platform::MessageBox(m_env.owner, DownloadFailedText());
        return;
    }
    if (!RunMotionPrechecks(m_env))
        return;
    if (m_nEnd < m_nStart) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 38010));
        return;
    }
    if (!CheckDownload())
        return;
    if (!DownloadTasks()) {
        platform::MessageBox(m_env.owner, DownloadFailedText());
        return;
    }
    // The flag never turns true, so nothing cuts this 100 ms pause between the download and the
    // start words short.
    const std::atomic<bool> never{false};
    MotionEnv::RealSleep(100, never);
    if (!link->WriteReg16(0x302F, 0, 10) || !link->WriteReg16(0x302F, 90, 10)) {
        platform::MessageBox(m_env.owner, DownloadFailedText());
        return;
    }
    // Set before the monitor starts, because OnKeepAliveFailed ignores reports while it is false.
    m_bRunning = true;
    if (!m_monitor.IsRunning())
        m_monitor.Start([this] { return MonitorCycle(); });
    m_nRunText = 38014;
    EnableTaskControls(false);
}

QString CMultiMotionTask::DownloadFailedText() const
{
    return MotionText(m_env, 6277);
}

QString CMultiMotionTask::KeepAliveFailedText() const
{
    return MotionText(m_env, 6277);
}

void CMultiMotionTask::OnKeepAliveFailed()
{
    // a report that arrives after the run was stopped (a stop cuts the write short) is no failure
    if (!m_bRunning)
        return;
    StopRun();
    EnableTaskControls(true);
    platform::MessageBox(m_env.owner, KeepAliveFailedText());
}

// Ends the run on the PC side only; the caller decides whether to write 0 to 0x302F and when to
// enable the controls.
void CMultiMotionTask::StopRun()
{
    m_bRunning = false;
    m_monitor.Stop();
    m_nRunText = 38013;
}

// Results leave through m_env.post instead of changing the run state or the controls from here. A
// lost connection is reported as 3 and ends the monitor before any register access.
bool CMultiMotionTask::MonitorCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (m_env.connected && !m_env.connected()) {
        m_env.post(WM_JOG_ALARM, 3, 0);
        return false;
    }
    UINT v = 0;
    // Bits 12 and 13 must both be set: 0x3000 raises alarm 1, 0x1000 does not. A failed read is
    // not taken as an alarm, and the cycle goes on.
    if (link->ReadReg16(0x2028, &v, 10) && ((v >> 12) & 3) == 3) {
        m_env.post(WM_JOG_ALARM, 1, 0);
        return false;
    }
    if (link->ReadReg16(0x175C, &v, 10))
        m_env.post(WM_TASK_SEGMENT, 1, static_cast<LPARAM>(v));
    // The word alternates between 50010 and 858 from one cycle to the next.
    const bool high = g_bTaskKeepAliveHigh.load();
    g_bTaskKeepAliveHigh.store(!high);
    link->WriteReg16(0x302F, high ? 50010 : 858, 10);
    return true;
}

void CMultiMotionTask::OnRunSegment(int value)
{
    m_strRunning = QString::number(value);
    if (value != m_nRunningSegment)
        m_nRunningSegment = value;
}

void CMultiMotionTask::OnTaskAlarm(int code)
{
    ShowMotionAlarm(m_env, code);
    StopRun();
    EnableTaskControls(true);
}

void CMultiMotionTask::OnBnClickedOfflineRun(bool ticked)
{
    if (!m_bOfflineCapable)
        return;
    if (WriteParamByCode(m_env.codes, QString::fromLatin1(kOfflineCode), m_env.link,
                         ticked ? 65535.0 : 1.0)) {
        // Follows the tick only after the write succeeded, so it keeps matching the drive;
        // OnInitDialog reads 65535 back as ticked.
        m_bOffline = ticked;
    } else {
        platform::MessageBox(m_env.owner, LoadResString(6277));
    }
}

void CMultiMotionTask::OnDestroy()
{
    // Stopped first, so that no keep-alive word follows the 0 written below. That 0 is left out in
    // offline mode, so closing the editor then sends no stop word.
    m_monitor.Stop();
    m_bRunning = false;
    if (!(m_bOfflineCapable && m_bOffline))
        m_env.link->WriteReg16(0x302F, 0, 10);
}

void CMultiMotionTask::EnableTaskControls(bool e)
{
    // The run button is not in this list, so it stays usable to stop the run.
    for (int id : {IDC_APPLY, IDC_LOAD_DRIVE, IDC_RESTORE, IDC_COMMAND, IDC_END, IDC_MODE, IDC_START_SEG})
        m_ctrl[id] = e;
}

} // namespace kovalin
