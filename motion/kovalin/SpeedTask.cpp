#include "motion/kovalin/SpeedTask.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

namespace {

constexpr double kMaxRunTime = 6553.5;

} // namespace

CSpeedTaskTable::CSpeedTaskTable(MotionEnv env) : m_env(std::move(env))
{
    if (m_env.ddrMotor)
        m_nSpeed = 50;
    m_accTexts = {Tr("零加减速时间", "Zero Acc-dec Time"), Tr("加减速时间1", " Acc-dec Time1"),
                  Tr("加减速时间2", "Acc-dec Time2"), Tr("加减速时间3", "Acc-dec Time3"),
                  Tr("加减速时间4", "Acc-dec Time4")};
}

QString CSpeedTaskTable::SpeedCode(int segment)
{
    return QStringLiteral("P16%1").arg(20 + 3 * segment, 2, 10, QLatin1Char('0'));
}

void CSpeedTaskTable::CreateSpeedTasks()
{
    m_segments.assign(kTaskSegmentsSpeed, SpeedTaskSegment());
    for (int i = 0; i < kTaskSegmentsSpeed; ++i) {
        SpeedTaskSegment& s = m_segments[static_cast<size_t>(i)];
        s.number = i + 1;
        s.code = SpeedCode(i);
        CDBPARAMETER record;
        s.speed = LookupParam(m_env, s.code, record) ? record.m_nDefault : 0;
    }
}

void CSpeedTaskTable::UpdateRange()
{
    for (int i = 0; i < static_cast<int>(m_segments.size()); ++i)
        m_segments[static_cast<size_t>(i)].inRange = i <= m_nEnd ? 1 : 0;
}

bool CSpeedTaskTable::SelectSegment(int index)
{
    if (index < 0 || index >= static_cast<int>(m_segments.size()))
        return false;
    const SpeedTaskSegment& s = m_segments[static_cast<size_t>(index)];
    m_nSpeed = s.speed;
    m_dRunTime = s.runTime;
    m_nAccSel = s.accDec;
    m_nTask = index;
    return true;
}

void CSpeedTaskTable::SpeedRange(int segment, std::int64_t* lo, std::int64_t* hi) const
{
    *lo = -32768;
    *hi = 32767;
    CDBPARAMETER record;
    if (segment >= 0 && segment < static_cast<int>(m_segments.size()) &&
        LookupParam(m_env, m_segments[static_cast<size_t>(segment)].code, record) &&
        record.m_nMin <= record.m_nMax) {
        *lo = std::max<std::int64_t>(record.m_nMin, -32768);
        *hi = std::min<std::int64_t>(record.m_nMax, 32767);
    }
}

bool CSpeedTaskTable::CheckSegment(int index, std::int64_t speed, double runTime, bool quiet) const
{
    std::int64_t lo = 0, hi = 0;
    SpeedRange(index, &lo, &hi);
    QString text;
    if (speed < lo || speed > hi)
        text = FormatText(Tr("指令速度超限[%d, %d]", "Instruction speed exceeds the range [%d, %d]"),
                          {QString::number(lo), QString::number(hi)});
    else if (!(runTime >= 0.0 && runTime <= kMaxRunTime))
        text = Tr("运行时间超限[0.0, 6553.5]", "Run time exceeds the range [0.0, 6553.5]");
    if (text.isEmpty())
        return true;
    if (!quiet)
        platform::MessageBox(m_env.owner,
                             FormatText(Tr("任务段%d：", "Task %d: "), {QString::number(index + 1)}) + text);
    return false;
}

bool CSpeedTaskTable::OnBnClickedApply()
{
    if (m_nTask < 0 || m_nTask >= static_cast<int>(m_segments.size()))
        return false;
    if (!CheckSegment(m_nTask, m_nSpeed, m_dRunTime))
        return false;
    SpeedTaskSegment& s = m_segments[static_cast<size_t>(m_nTask)];
    s.runTime = m_dRunTime;
    s.accDec = m_nAccSel;
    s.speed = m_nSpeed;
    return true;
}

void CSpeedTaskTable::RestoreSegments()
{
    for (SpeedTaskSegment& s : m_segments) {
        CDBPARAMETER record;
        if (LookupParam(m_env, s.code, record))
            s.speed = record.m_nDefault;
        s.runTime = 5.0;
        s.accDec = 0;
    }
    m_nMode = 0;
    m_nEnd = 0;
}

void CSpeedTaskTable::LoadSegmentsFromDrive()
{
    CInterfaceModbusRtu* link = m_env.link;
    for (int i = 0; i < static_cast<int>(m_segments.size()); ++i) {
        const UINT base = 0x1614 + 3 * static_cast<UINT>(i);
        UINT speed = 0, time = 0, sel = 0;
        if (!link->ReadReg16(base, &speed, 10) || !link->ReadReg16(base + 1, &time, 10) ||
            !link->ReadReg16(base + 2, &sel, 10))
            break;
        SpeedTaskSegment& s = m_segments[static_cast<size_t>(i)];
        s.speed = static_cast<std::int16_t>(speed);
        s.runTime = time / 10.0;
        s.accDec = static_cast<int>(sel);
    }
    UINT v = 0;
    if (link->ReadReg16(0x1600, &v, 10))
        m_nMode = v < 3 ? static_cast<int>(v) : -1;
    if (link->ReadReg16(0x1601, &v, 10)) {
        m_nEnd = v >= 1 && v <= 16 ? static_cast<int>(v) - 1 : -1;
        UpdateRange();
    }
    if (link->ReadReg16(0x1602, &v, 10))
        m_nUnit = v < 2 ? static_cast<int>(v) : -1;
}

BOOL CSpeedTaskTable::CheckDownload() const
{
    if (m_nMode < 0 || m_nEnd < 0 || m_nUnit < 0) {
        platform::MessageBox(m_env.owner, Tr("请选择运行方式、终止段和时间单位。",
                                             "Please choose the run mode, the end segment and "
                                             "the time unit."));
        return FALSE;
    }
    for (int i = 0; i < static_cast<int>(m_segments.size()); ++i) {
        const SpeedTaskSegment& s = m_segments[static_cast<size_t>(i)];
        if (!CheckSegment(i, s.speed, s.runTime))
            return FALSE;
        if (s.accDec < 0 || s.accDec > 4) {
            platform::MessageBox(m_env.owner,
                                 FormatText(Tr("任务段%d：", "Task %d: "), {QString::number(i + 1)}) +
                                     Tr("升降速时间无效", "invalid acc-dec choice"));
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CSpeedTaskTable::DownloadSpeedTasks()
{
    CInterfaceModbusRtu* link = m_env.link;
    for (int i = 0; i < static_cast<int>(m_segments.size()); ++i) {
        const SpeedTaskSegment& s = m_segments[static_cast<size_t>(i)];
        const UINT base = 0x1614 + 3 * static_cast<UINT>(i);
        if (!link->WriteReg16(base, static_cast<UINT>(s.speed) & 0xFFFF, 10) ||
            !link->WriteReg16(base + 1, static_cast<UINT>(std::trunc(s.runTime * 10)), 10) ||
            !link->WriteReg16(base + 2, static_cast<UINT>(s.accDec), 10))
            return FALSE;
    }
    return link->WriteReg16(0x1600, static_cast<UINT>(m_nMode), 10) &&
           link->WriteReg16(0x1601, static_cast<UINT>(m_nEnd + 1), 10) &&
           link->WriteReg16(0x1602, static_cast<UINT>(m_nUnit), 10);
}

void CSpeedTaskTable::ApplyFile(const SpeedTaskFileData& data)
{
    m_nMode = data.mode >= 0 && data.mode <= 2 ? data.mode : -1;
    if (m_nMode < 0)
        platform::MessageBox(m_env.owner,
                             FormatText(Tr("文件中的运行方式（%d）无效，请重新选择。",
                                           "The file's run mode (%d) is invalid; please choose it again."),
                                        {QString::number(data.mode)}));
    const int n = static_cast<int>(data.segments.size());
    if (n <= static_cast<int>(m_segments.size()))
        m_nEnd = n - 1;
    for (int i = 0; i < std::min<int>(n, static_cast<int>(m_segments.size())); ++i) {
        SpeedTaskSegment& s = m_segments[static_cast<size_t>(i)];
        s.speed = data.segments[static_cast<size_t>(i)].speed;
        s.runTime = data.segments[static_cast<size_t>(i)].runTime;
        s.accDec = data.segments[static_cast<size_t>(i)].accDec;
    }
    // an empty list leaves the marks as they were
    if (m_nEnd >= 0)
        UpdateRange();
}

SpeedTaskFileData CSpeedTaskTable::FileData() const
{
    SpeedTaskFileData data;
    data.mode = m_nMode;
    for (int i = 0; i <= m_nEnd && i < static_cast<int>(m_segments.size()); ++i)
        data.segments.push_back(m_segments[static_cast<size_t>(i)]);
    return data;
}

QString CSpeedTaskTable::CellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_segments.size()))
        return QString();
    const SpeedTaskSegment& s = m_segments[static_cast<size_t>(row)];
    switch (column) {
    case 0:
        return QString::number(s.number);
    case 1:
        return QString::number(s.speed);
    case 2:
        return QString::asprintf("%.1f", s.runTime);
    case 3:
        return s.accDec >= 0 && s.accDec < m_accTexts.size() ? m_accTexts[s.accDec] : QString();
    default:
        return QString();
    }
}

} // namespace kovalin
