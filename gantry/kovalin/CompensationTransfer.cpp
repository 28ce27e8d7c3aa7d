/*
 * Moves compensation tables between the page's units and the drive's registers, switches the
 * compensation mode, and polls the drive for its current state. Values travel as hundredths in 16-
 * or 32-bit words, and the table goes through block registers of up to 100 words each. For a ball
 * screw the drive holds both runs in ascending position, while the table in memory holds the
 * reverse run descending, so download and upload each turn that half round. CCompensationWatch
 * reads reports in its worker, queues them under a number and posts that number; the receiver
 * collects the report with Take.
 */
#include "gantry/kovalin/CompensationTransfer.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/RegisterBlocks.h"
#include "motion/kovalin/ServoReady.h"
#include "params/ParamScaling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace kovalin {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Each block has its own address, one apart, although it carries up to 100 words; the address is
// therefore the block number added to this base, not a word offset.
constexpr UINT kTableWindow = 0xFFE0;
constexpr int kBlockWords = 100;
constexpr UINT kRegMode = 0x1A48, kRegCount = 0x1A49, kRegStart = 0x1A4A, kRegInterval = 0x1A4C,
               kRegPoint = 0x1A4D, kRegError = 0x1A4E, kRegBacklash = 0x1A52;
constexpr int kStatusCycleMs = 500;

// The finite test comes first because NaN and infinity have no integer value to compare with the
// limits. For a signed 16-bit target 327.67 is the largest value that fits.
std::optional<std::int64_t> Hundredths(double x, std::int64_t min, std::int64_t max)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const std::int64_t v = params::ToHundredths(x);
    if (v < min || v > max)
        return std::nullopt;
    return v;
}

int WordsOf(CompensationAxis axis, int count)
{
    return axis == CompensationAxis::BallScrew ? 2 * count : count;
}

} // namespace

gantry::TableShape ShapeOf(CompensationAxis axis)
{
    return axis == CompensationAxis::BallScrew ? gantry::TableShape::TwoWay : gantry::TableShape::OneWay;
}

// On a rotary axis 0.5 becomes about 229.18 and is sent as 22918, which DecodeCompensation turns
// back into about 0.5. The word overflows a little above 0.71, and the result is then empty.
std::optional<std::int16_t> EncodeCompensation(double compensation, CompensationAxis axis)
{
    const double x = axis == CompensationAxis::Rotary ? compensation * 180.0 / kPi * 8.0 : compensation;
    const auto v = Hundredths(x, INT16_MIN, INT16_MAX);
    if (!v)
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

double DecodeCompensation(std::int16_t word, CompensationAxis axis)
{
    return axis == CompensationAxis::Rotary ? word / 800.0 * kPi / 180.0 : word / 100.0;
}

DownloadResult DownloadCompensation(CInterfaceModbusRtu* link, BOOL lowWordFirst, CompensationAxis axis,
                                    const gantry::CompensationTable& table, const CompensationSettings& s)
{
    CRegisterBlocks* blocks = RegisterBlocksOf(link);
    const int n = WordsOf(axis, s.count);
    if (s.count < 1 || n > kCompensationWords)
        return DownloadResult::Failed;
    if (static_cast<int>(std::min<size_t>(table.size(), INT_MAX)) < n)
        return DownloadResult::ShortTable; // the drive would apply stale words beyond the table
    // every value first, so that a table the drive cannot hold changes nothing in it
    const auto start = Hundredths(s.start, INT32_MIN, INT32_MAX);
    const auto interval = Hundredths(s.interval, INT16_MIN, INT16_MAX);
    const auto backlash = Hundredths(s.backlash, 0, 0xFFFF);
    // The backlash is judged only for a ball screw, since other axes never send it; an unusable
    // value there does not stop the download.
    if (!blocks || !start || !interval || (axis == CompensationAxis::BallScrew && !backlash))
        return DownloadResult::Failed;
    std::vector<WORD> words(static_cast<size_t>(n), 0);
    // With n = 6 the words are taken from points 0, 1, 2 and then 5, 4, 3.
    const int half = n / 2;
    for (int i = 0; i < n; ++i) {
        // a two-way table: the forward run, then the reverse run in ascending positions
        const int point = axis == CompensationAxis::BallScrew && i >= half ? n - 1 - (i - half) : i;
        const auto w = EncodeCompensation(table[static_cast<size_t>(point)].compensation, axis);
        if (!w)
            return DownloadResult::Failed;
        words[static_cast<size_t>(i)] = static_cast<WORD>(static_cast<std::uint16_t>(*w));
    }
    // Up to here nothing has been written. A failure from this point on leaves the registers and
    // blocks already sent in the drive.
    if (!link->WriteReg32(kRegStart, static_cast<UINT>(static_cast<std::uint32_t>(*start)), lowWordFirst,
                          10) ||
        !link->WriteReg16(kRegCount, static_cast<UINT>(s.count), 10) ||
        !link->WriteReg16(kRegInterval, static_cast<UINT>(*interval) & 0xFFFF, 10))
        return DownloadResult::Failed;
    if (axis == CompensationAxis::BallScrew &&
        !link->WriteReg16(kRegBacklash, static_cast<UINT>(*backlash), 10))
        return DownloadResult::Failed;
    // For 250 words this sends 100, 100 and 50 to 0xFFE0, 0xFFE1 and 0xFFE2.
    for (int b = 0; b * kBlockWords < n; ++b) {
        const int count = std::min(kBlockWords, n - b * kBlockWords);
        if (!blocks->WriteRegisters(kTableWindow + static_cast<UINT>(b), count,
                                    words.data() + b * kBlockWords))
            return DownloadResult::Failed;
    }
    return DownloadResult::Done;
}

// Table and settings are changed only after every read has succeeded, so on FALSE the caller keeps
// what it had. The backlash is not read, and settings.backlash stays as it was.
BOOL UploadCompensation(CInterfaceModbusRtu* link, BOOL lowWordFirst, CompensationAxis axis,
                        gantry::CompensationTable& table, CompensationSettings& settings)
{
    CRegisterBlocks* blocks = RegisterBlocksOf(link);
    UINT start = 0, count = 0, interval = 0;
    if (!blocks || !link->ReadReg32(kRegStart, &start, lowWordFirst, 10) ||
        !link->ReadReg16(kRegCount, &count, 10) || !link->ReadReg16(kRegInterval, &interval, 10))
        return FALSE;
    // The count register holds points per direction, so a ball screw may use only half of the
    // words. Checking before the count is doubled also bounds the reads below.
    const int limit = axis == CompensationAxis::BallScrew ? kCompensationWords / 2 : kCompensationWords;
    if (count == 0 || count > static_cast<UINT>(limit))
        return FALSE;
    const int n = WordsOf(axis, static_cast<int>(count));
    std::vector<std::int16_t> words;
    for (int b = 0; b * kBlockWords < n; ++b) {
        const int wanted = std::min(kBlockWords, n - b * kBlockWords);
        BYTE data[2 * kBlockWords] = {};
        int length = 0;
        if (!blocks->ReadRegisters(kTableWindow + static_cast<UINT>(b), static_cast<UINT>(wanted), data,
                                   &length) ||
            length != 2 * wanted)
            return FALSE;
        for (int i = 0; i < wanted; ++i) // each word came low byte first
            words.push_back(static_cast<std::int16_t>(data[2 * i] | data[2 * i + 1] << 8));
    }
    // Registers arrive unsigned and are read as signed: a start of 0xFFFFFF9C is -100, or -1.00.
    const double s0 = static_cast<std::int32_t>(start) / 100.0;
    const double step = static_cast<std::int16_t>(interval & 0xFFFF) / 100.0;
    const int c = static_cast<int>(count);
    gantry::CompensationTable read;
    for (int i = 0; i < c; ++i)
        read.push_back({i + 1, s0 + i * step, DecodeCompensation(words[static_cast<size_t>(i)], axis)});
    // With c = 3 the reverse points take words 5, 4, 3 and get indices 3, 2, 1, which restores the
    // order travelled.
    if (axis == CompensationAxis::BallScrew)
        for (int m = 0; m < c; ++m)
            read.push_back({c - m, s0 + (c - 1 - m) * step,
                            DecodeCompensation(words[static_cast<size_t>(2 * c - 1 - m)], axis)});
    table = std::move(read);
    settings.start = s0;
    settings.count = c;
    settings.interval = step;
    return TRUE;
}

// The two entries act as bits, pitch worth 1 and backlash worth 2; an entry other than 0 or 1
// gives 4.
UINT CompensationModeOf(int pitchEntry, int backlashEntry)
{
    if (pitchEntry == 0 && backlashEntry == 0)
        return 0;
    if (pitchEntry == 1 && backlashEntry == 0)
        return 1;
    if (pitchEntry == 0 && backlashEntry == 1)
        return 2;
    if (pitchEntry == 1 && backlashEntry == 1)
        return 3;
    return 4;
}

// The servo state is read just before the write, and only state 2 holds the write back.
DriveWriteResult WriteCompensationMode(CInterfaceModbusRtu* link, UINT mode)
{
    if (ReadServoState(link, 10) == 2)
        return DriveWriteResult::ServoOn;
    return link->WriteReg16(kRegMode, mode, 10) ? DriveWriteResult::Done : DriveWriteResult::Failed;
}

DriveWriteResult WriteBacklashOption(CInterfaceModbusRtu* link, UINT reg, bool checked)
{
    if (ReadServoState(link, 10) == 2)
        return DriveWriteResult::ServoOn;
    return link->WriteReg16(reg, checked ? 1 : 0, 10) ? DriveWriteResult::Done : DriveWriteResult::Failed;
}

BOOL ReadCompensationMode(CInterfaceModbusRtu* link, UINT* mode)
{
    return link->ReadReg16(kRegMode, mode, 10);
}

// There are three outcomes: empty when the mode cannot be read, inactive when the mode is 0, and
// otherwise active. An active report has no texts when a later read fails, and no position while
// the point is 0.
std::optional<CompensationReport> ReadCompensationReport(CInterfaceModbusRtu* link, BOOL lowWordFirst,
                                                         CompensationAxis axis)
{
    UINT mode = 0;
    if (!link->ReadReg16(kRegMode, &mode, 10))
        return std::nullopt;
    CompensationReport report;
    report.active = mode > 0;
    if (!report.active)
        return report;
    UINT point = 0, start = 0, interval = 0, error = 0;
    if (!link->ReadReg16(kRegPoint, &point, 10) || !link->ReadReg32(kRegStart, &start, lowWordFirst, 10) ||
        !link->ReadReg16(kRegInterval, &interval, 10) || !link->ReadReg16(kRegError, &error, 10))
        return report;
    const auto e = static_cast<std::int16_t>(error & 0xFFFF);
    report.error = QString::asprintf("%.2f", axis == CompensationAxis::Rotary ? e * kPi * 3600.0 / 144000000.0
                                                                              : e / 100.0);
    // Points count from 1: start 10.00, interval 5.00 and point 3 give "20.00".
    if (point != 0)
        report.position =
            QString::asprintf("%.2f", static_cast<std::int32_t>(start) / 100.0 +
                                          (static_cast<double>(point) - 1) *
                                              static_cast<std::int16_t>(interval & 0xFFFF) / 100.0);
    return report;
}

// The sleep function is taken from m_env because env has already been moved from, so m_env must
// stay declared before m_worker.
CCompensationWatch::CCompensationWatch(MotionEnv env, CompensationAxis axis)
    : m_env(std::move(env)), m_axis(axis), m_worker(m_env.sleep)
{
}

CCompensationWatch::~CCompensationWatch()
{
    // The worker's callback holds this object's pointer, so the cycle has to end before the
    // members are destroyed.
    Stop();
}

void CCompensationWatch::Start()
{
    if (!m_worker.IsRunning())
        m_worker.Start([this] { return Cycle(); });
}

void CCompensationWatch::Stop()
{
    m_worker.Stop();
}

int CCompensationWatch::Cycle()
{
    const auto report = ReadCompensationReport(m_env.link, m_env.lowWordFirst, m_axis);
    if (report && !m_worker.Quitting() && m_env.post) {
        LPARAM number = 0;
        {
            // The lock covers only the queue and is released before the post, so a post that leads
            // straight to Take does not find the mutex held.
            std::lock_guard g(m_mutex);
            number = m_next++;
            m_reports.emplace_back(number, *report);
            while (m_reports.size() > 64) // a page that stopped taking them
                m_reports.pop_front();
        }
        m_env.post(WM_COMP_STATUS, report->active ? 1 : 0, number);
    }
    return kStatusCycleMs;
}

// Numbers rise along the queue, so older reports are dropped on the way: with 5, 6, 7 queued,
// Take(6) returns 6 and leaves 7, and a later Take(5) returns nothing.
std::optional<CompensationReport> CCompensationWatch::Take(LPARAM number)
{
    std::lock_guard g(m_mutex);
    std::optional<CompensationReport> taken;
    while (!m_reports.empty() && m_reports.front().first <= number) {
        if (m_reports.front().first == number)
            taken = m_reports.front().second;
        m_reports.pop_front();
    }
    return taken;
}

} // namespace kovalin
