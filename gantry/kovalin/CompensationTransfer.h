#pragma once
// The drive's compensation table: download and upload of a page's table, the compensation mode and
// the ball screw's backlash options, and the status watch that reports which point the drive
// applies while a page is open.
#include "gantry/CompensationTable.h"
#include "motion/kovalin/MotionKit.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace kovalin {

class CInterfaceModbusRtu;

constexpr UINT WM_COMP_STATUS = 1281; // wParam 1 active, 0 inactive; lParam the report's number
constexpr int kCompensationWords = 2000;

enum class CompensationAxis
{
    BallScrew, // two-way table, mm and um
    Linear,    // one-way, mm and um
    Rotary,    // one-way, degrees and thousandths of a radian
};
gantry::TableShape ShapeOf(CompensationAxis axis);

// The table word of a compensation (hundredths of a micrometre; on a rotary table hundredths of
// eighths of a degree); nullopt outside -32768..32767.
std::optional<std::int16_t> EncodeCompensation(double compensation, CompensationAxis axis);
double DecodeCompensation(std::int16_t word, CompensationAxis axis);

struct CompensationSettings : gantry::TableSettings
{
    double backlash = 0; // um, ball screw
};

enum class DownloadResult
{
    Done,
    Failed,     // a value the drive cannot hold, or a request that failed
    ShortTable, // fewer points than the count needs: nothing written
};
// Start (32 bits), count, interval (and the ball screw's backlash), then the words in blocks of 100
// to 0xFFE0 + b. Every value is checked before the first write.
DownloadResult DownloadCompensation(CInterfaceModbusRtu* link, BOOL lowWordFirst, CompensationAxis axis,
                                    const gantry::CompensationTable& table,
                                    const CompensationSettings& settings);
// The drive's start, count, interval and words as a table (indices from 1; a two-way table's
// reverse half numbered back down). FALSE on a count of 0 or beyond the 2000 words, or a failed
// request; `table` and `settings` change only on success.
BOOL UploadCompensation(CInterfaceModbusRtu* link, BOOL lowWordFirst, CompensationAxis axis,
                        gantry::CompensationTable& table, CompensationSettings& settings);

enum class DriveWriteResult
{
    Done,
    ServoOn, // refused: the servo is enabled
    Failed,
};
// The ball screw's mode from its two selections (-1: none): 0/0 -> 0, 1/0 -> 1, 0/1 -> 2, 1/1 -> 3,
// anything else 4.
UINT CompensationModeOf(int pitchEntry, int backlashEntry);
DriveWriteResult WriteCompensationMode(CInterfaceModbusRtu* link, UINT mode);
// 0x1A53 or 0x1A54.
DriveWriteResult WriteBacklashOption(CInterfaceModbusRtu* link, UINT reg, bool checked);
BOOL ReadCompensationMode(CInterfaceModbusRtu* link, UINT* mode);

struct CompensationReport
{
    bool active = false;
    QString position; // "%.2f" of the applied point's position; empty for point 0 or a failed read
    QString error;    // "%.2f" of the applied error (um, or arc seconds on a rotary table)
};
// One look at the drive: nullopt when the mode cannot be read.
std::optional<CompensationReport> ReadCompensationReport(CInterfaceModbusRtu* link, BOOL lowWordFirst,
                                                         CompensationAxis axis);

// The status watch: every 500 ms a report, kept under a lock and announced by WM_COMP_STATUS with
// its number; the page takes the reports in order.
class CCompensationWatch
{
public:
    CCompensationWatch(MotionEnv env, CompensationAxis axis);
    ~CCompensationWatch();
    void Start(); // nothing while one runs
    void Stop();
    bool IsRunning() const { return m_worker.IsRunning(); }
    // The report announced as `number`, and those before it that were not taken.
    std::optional<CompensationReport> Take(LPARAM number);

private:
    int Cycle();

    MotionEnv m_env;
    CompensationAxis m_axis;
    CCycleWorker m_worker;
    std::mutex m_mutex;
    std::deque<std::pair<LPARAM, CompensationReport>> m_reports;
    LPARAM m_next = 1;
};

} // namespace kovalin
