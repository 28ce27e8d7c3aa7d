#pragma once
// The repeated single sampling without widgets: the count check, the bit curves' lanes, the
// loader of its files, the archiving of an earlier run's files, and the worker that arms the
// drive again and again, uploads each capture, saves it and posts it to the dialog.
#include "scope/WaveFile.h"
#include "scope/kovalin/TriggerSampler.h"
#include "scope/tessvane/SampleDecoding.h"
#include "scope/tessvane/ScopeState.h"
#include "trace/CurveBase.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace tessvane {

constexpr int kMaxRepeatCount = 100;

// The count edit's text: accepted (`count` set) or refused with the message's text and caption
// keys and, where the edit is corrected, its new text.
struct RepeatCountCheck
{
    bool ok = false;
    int count = 0;
    QString textKey;
    QString captionKey;
    QString corrected;         // null: the edit keeps its text
    bool rangeMessage = false; // the text is formatted with 1 and 100
};
RepeatCountCheck CheckRepeatCount(const QString& text);

// The lanes of `bits` bit curves: n = max(bits, 10), curve g from -1 - 2g up to that + 2n + 1.
std::vector<CurveRange> RepeatLaneTable(int bits);

// One repetition file: words 0..9, the periods, the time and the samples of its slots. False for
// a file without the file mark 1, without samples, or with a time that is not 22 bytes or
// impossible.
bool ParseRepeatWaveFile(const QByteArray& bytes, scope::WaveFileRecord& out);

// Moves the files of an earlier run out of `folder` (into the desktop's trash through `trash`;
// where that fails into "old-<%Y_%m%d_%H-%M-%S of now>/"), so the folder's top level holds only
// what the next run writes; creates the folder. False when it cannot be made.
using TrashFile = std::function<bool(const QString& path)>;
bool ArchiveRepetitionFiles(const QString& folder, const QDateTime& now, const TrashFile& trash);
// QFile::moveToTrash.
bool MoveToTrash(const QString& path);

// What one run needs, taken on the UI thread before it starts.
struct RepeatRunSetup
{
    ScopeCaptureParams params;
    ScopeSamplingRecord record{};
    double samplingPeriodMs = 0;
    double basePeriodMs = 0;
    int count = 1;
    int pauseMs = 1000;
    QString folder;
    BOOL lowWordFirst = TRUE;
    std::function<QDateTime()> now; // unset: the clock
    TrashFile trash;                // unset: MoveToTrash
};

// What the worker posts (in order) to the dialog.
struct RepeatEvent
{
    enum Kind
    {
        Started,  // the set-up is written: `position` is the progress range's end
        Progress, // `position` of the progress bar
        Sample,   // repetition `number`, recorded at `time`, saved at `path`
        Message,  // `text` to show
        Ended     // the run is over
    };
    Kind kind = Ended;
    int position = 0;
    int number = 0;
    QDateTime time;
    QString path;
    QString text;
    std::shared_ptr<ScopeSampleStores> stores;
};

// The dialog's run, pause and stop flags (one copy for the program, as the run flag is).
struct RepeatFlags
{
    std::atomic<int> run{0};
    std::atomic<int> stop{0};
    std::atomic<int> pause{0};
};
RepeatFlags& RepeatSamplingFlags();

// One run on a thread of its own, owned and joined.
class CRepeatSampler
{
public:
    using Sink = std::function<void(RepeatEvent)>;
    CRepeatSampler() = default;
    ~CRepeatSampler();
    CRepeatSampler(const CRepeatSampler&) = delete;
    CRepeatSampler& operator=(const CRepeatSampler&) = delete;

    // False (nothing started) while a run is still going. `link` addresses the selected slave and
    // lives as long as the run; `sleep` defaults to the thread's.
    bool Start(std::shared_ptr<kovalin::CInterfaceModbusRtu> link, std::function<int()> lastError,
               RepeatRunSetup setup, Sink sink, std::function<void(int ms)> sleep = {});
    bool IsBusy() const;
    void Join();

private:
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_done = std::make_shared<std::atomic<bool>>(true);
};

// The run itself, on the caller's thread (the worker's body).
void RunRepetitions(kovalin::CInterfaceModbusRtu& link, const std::function<int()>& lastError,
                    const RepeatRunSetup& setup, const CRepeatSampler::Sink& sink,
                    const std::function<void(int ms)>& sleep, RepeatFlags& flags);

} // namespace tessvane
