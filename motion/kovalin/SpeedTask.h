#pragma once
// The preset speed table without its page: 16 segments of speed, run time and acc-dec choice, the
// run range from segment 1, the range checks, loading the table from the drive and downloading
// it, and what goes into and comes out of a ".smultitask" file. The eight acc-dec values travel
// through the page's value controls.
#include "motion/kovalin/MotionKit.h"
#include "motion/kovalin/MultiTaskFile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kovalin {

constexpr int kTaskSegmentsSpeed = 16;

class CSpeedTaskTable
{
public:
    explicit CSpeedTaskTable(MotionEnv env);

    // The speed parameter of segment i: P1620 + 3i.
    static QString SpeedCode(int segment);
    // 16 segments with run time 5.0, choice 0 and the speed parameters' defaults.
    void CreateSpeedTasks();
    // Segments 1 .. end + 1 in range.
    void UpdateRange();
    bool SelectSegment(int index);
    // Stores the editor into the chosen segment once its speed and run time pass the checks.
    bool OnBnClickedApply();
    void RestoreSegments();
    // The limits of a segment's speed: its parameter's range, else those of a signed 16-bit word.
    void SpeedRange(int segment, std::int64_t* lo, std::int64_t* hi) const;
    // 0 when the segment would download as it is; else shows what is wrong (unless quiet).
    bool CheckSegment(int index, std::int64_t speed, double runTime, bool quiet = false) const;
    void LoadSegmentsFromDrive();
    BOOL CheckDownload() const;
    BOOL DownloadSpeedTasks();
    // The file's settings and segments into the table (the acc values are the page's).
    void ApplyFile(const SpeedTaskFileData& data);
    SpeedTaskFileData FileData() const; // without the acc values
    QString CellText(int row, int column) const;

    std::vector<SpeedTaskSegment> m_segments;
    std::int64_t m_nSpeed = 200; // 6711
    double m_dRunTime = 10.0;    // 6713
    int m_nAccSel = 0;           // 6357
    int m_nTask = 0;             // 6356
    int m_nMode = 0;             // 6400
    int m_nEnd = 0;              // 6709
    int m_nUnit = 0;             // 6891: 0 s, 1 min
    QStringList m_accTexts;      // the texts of 6357

    const MotionEnv& Env() const { return m_env; }

protected:
    MotionEnv m_env;
};

} // namespace kovalin
