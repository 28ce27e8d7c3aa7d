/*
 * Runs a series of single captures on a worker thread and holds the checks, file handling and lane
 * layout around it. CRepeatSampler::Start launches RunRepetitions, which writes the trigger
 * set-up, archives old files, then loops: arm, upload, save, report. Control reaches the worker
 * through the atomic RepeatFlags; progress, samples and errors leave it through the sink, which is
 * called on the worker's thread. The caller has to set run to 1 and stop and pause to 0 before
 * Start, and to clear run before joining a run it wants to cut short.
 */
#include "scope/tessvane/RepeatSampling.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/LangText.h"
#include "platform/tessvane/LangText.h"
#include "scope/tessvane/NewScopeViewModel.h"
#include "scope/tessvane/ScopeWaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace tessvane {

namespace {

constexpr int kAttempts = 10;
constexpr int kBlocksPerPage = 64;
constexpr int kPagePoints = kBlocksPerPage * 128 / 2; // 64 blocks of 128 bytes per page

QString Key(const char* key)
{
    return GetLangString(QString::fromLatin1(key));
}

QString WithError(const char* key, int error)
{
    return platform::FormatText(Key(key), {QString::number(error)});
}

} // namespace

// The order of the tests decides the message. A '.' is looked for before the value is judged, so
// 2.5 is refused rather than taken as a whole number; 0 itself is let past the not-a-number test
// to get the range message. A whole number out of range, 0 as well as 101, is corrected to 100.
RepeatCountCheck CheckRepeatCount(const QString& text)
{
    RepeatCountCheck c;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        c.textKey = QStringLiteral("IDS_MyListCtrl_3");
        c.captionKey = QStringLiteral("IDS_MyListCtrl_4");
        return c;
    }
    const int value = scope::WaveAtoi(t);
    if (t.contains(QLatin1Char('.'))) {
        c.textKey = QStringLiteral("IDS_MyListCtrl_5");
        c.captionKey = QStringLiteral("IDS_MyListCtrl_6");
        c.corrected = QString::number(value);
        return c;
    }
    if (t != QLatin1String("0") && value == 0) {
        c.textKey = QStringLiteral("IDS_EditAdjust_7");
        c.captionKey = QStringLiteral("IDS_EditAdjust_8");
        return c;
    }
    if (value >= 1 && value <= kMaxRepeatCount) {
        c.ok = true;
        c.count = value;
        return c;
    }
    c.textKey = QStringLiteral("IDS_MyListCtrl_1");
    c.captionKey = QStringLiteral("IDS_MyListCtrl_2");
    c.rangeMessage = true;
    c.corrected = QString::number(kMaxRepeatCount);
    return c;
}

// A 0/1 curve takes one unit of a window 2n + 1 units high, and each further lane sits two units
// higher. With 3 bits n is 10: the ranges are -1 to 20, -3 to 18 and -5 to 16, so the zero lines
// lie 1, 3 and 5 units above the lower edge. The floor of 10 keeps a few bits from being stretched
// over the whole height.
std::vector<CurveRange> RepeatLaneTable(int bits)
{
    const int n = std::max(bits, 10);
    std::vector<CurveRange> lanes;
    for (int g = 0; g < bits; ++g) {
        const float bottom = float(-1 - 2 * g);
        lanes.push_back(CurveRange{bottom + float(2 * n + 1), bottom});
    }
    return lanes;
}

bool ParseRepeatWaveFile(const QByteArray& bytes, scope::WaveFileRecord& out)
{
    scope::WaveFileRecord r;
    if (scope::ParseWaveBytes(bytes, Key("IDS_NewScopeView_91"), QStringLiteral("1"), r) !=
        scope::WaveParse::Ok)
        return false;
    bool valid = false;
    if (!ParseWaveTime(r.strTime, r.tStart, valid) || !valid)
        return false;
    out = std::move(r);
    return true;
}

bool MoveToTrash(const QString& path)
{
    return QFile::moveToTrash(path);
}

bool ArchiveRepetitionFiles(const QString& folder, const QDateTime& now, const TrashFile& trash)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    const QString old =
        QStringLiteral("old-") + scope::FormatWaveTime(QStringLiteral("%Y_%m%d_%H-%M-%S"), now);
    // Files only, so the old- folders of earlier runs stay where they are. The first file that can
    // neither be trashed nor moved ends the loop, and those already moved stay moved.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (trash && trash(f.absoluteFilePath()))
            continue;
        // No trash here: kept below the folder rather than deleted.
        if (!dir.mkpath(old) || !QFile::rename(f.absoluteFilePath(), dir.filePath(old + "/" + f.fileName())))
            return false;
    }
    return true;
}

RepeatFlags& RepeatSamplingFlags()
{
    static RepeatFlags flags;
    return flags;
}

// Failures post their message and then leave through end(), so Ended is the last event; the
// exception is run being cleared before a repetition begins, which returns without an event. The
// references have to stay valid for the whole call.
void RunRepetitions(kovalin::CInterfaceModbusRtu& link, const std::function<int()>& lastError,
                    const RepeatRunSetup& setup, const CRepeatSampler::Sink& sink,
                    const std::function<void(int ms)>& sleep, RepeatFlags& flags)
{
    auto post = [&sink](RepeatEvent::Kind kind, int position = 0) {
        RepeatEvent e;
        e.kind = kind;
        e.position = position;
        sink(std::move(e));
    };
    auto message = [&sink](const QString& text) {
        RepeatEvent e;
        e.kind = RepeatEvent::Message;
        e.text = text;
        sink(std::move(e));
    };
    auto error = [&lastError] { return lastError ? lastError() : 0; };
    auto end = [&] {
        flags.stop = 1;
        flags.run = 0;
        flags.pause = 0;
        post(RepeatEvent::Ended);
    };
    auto now = [&setup] { return setup.now ? setup.now() : QDateTime::currentDateTime(); };

    // Words 0..9 of the record, the trigger's register map and widths; the start comes per run.
    if (kovalin::WriteTriggerWords(link, setup.record, setup.lowWordFirst, 10) >= 0) {
        message(WithError("IDS_NewScopeView_56", error()));
        return end();
    }
    // Before Started and before the first arming, so a run that cannot clear its folder records
    // nothing.
    if (!ArchiveRepetitionFiles(setup.folder, now(), setup.trash ? setup.trash : TrashFile(MoveToTrash))) {
        message(QStringLiteral("Save sample data failed!"));
        return end();
    }
    const bool twoPages = setup.params.nType == TriggerDecoderCode(kFourWideLayoutIndex);
    post(RepeatEvent::Started, twoPages ? 2 * kBlocksPerPage : kBlocksPerPage);

    kovalin::CaptureEnv env;
    env.link = &link;
    env.running = &flags.run;
    env.lowWordFirst = setup.lowWordFirst;
    env.passes = twoPages ? 2 : 1;
    env.selectPass = twoPages;
    env.progress = [&](int position) { post(RepeatEvent::Progress, position); };
    env.sleep = sleep;
    env.lastError = lastError;
    const ScopeCaptureParams params = setup.params;
    // DecodeScopeSamples fills a ScopeSampleStores, but the capture interface carries its base,
    // kovalin::ScopeSamples; the base part is moved out here and back into a new ScopeSampleStores
    // after the capture.
    env.decode = [&params](const std::vector<BYTE>& record, UINT pretrigger, UINT ring,
                           kovalin::ScopeSamples& out) {
        ScopeSampleStores stores;
        DecodeScopeSamples(params, record, int(ring), int(pretrigger), stores);
        out = std::move(static_cast<kovalin::ScopeSamples&>(stores));
    };

    int number = 0;
    while (flags.stop == 0) {
        // Pause is tested here and not during a capture, so a repetition under way is finished
        // first. Polling run as well lets a stop end the pause.
        while (flags.pause != 0 && flags.run != 0)
            sleep(100);
        if (flags.run == 0)
            return; // whoever cleared it has reset the dialog
        ++number;
        post(RepeatEvent::Progress, 0);
        if (!link.WriteReg16(kovalin::kScopeRegCommand, 1, kAttempts)) {
            message(WithError("IDS_NewScopeView_56", error()));
            return end();
        }
        sleep(5);
        kovalin::CaptureOutcome outcome = kovalin::ScopeSampleThread(params, kPagePoints, env);
        if (outcome.end != kovalin::CaptureOutcome::Complete) {
            switch (outcome.failure) {
            case kovalin::CaptureOutcome::PassSelect:
            case kovalin::CaptureOutcome::PassReset:
                message(QStringLiteral("Writing to 0x3107 failed!"));
                break;
            case kovalin::CaptureOutcome::Block:
                message(WithError("IDS_NewScopeView_53", outcome.linkError));
                break;
            case kovalin::CaptureOutcome::Pretrigger:
            case kovalin::CaptureOutcome::RingOrValid:
                message(WithError("IDS_NewScopeView_54", outcome.linkError));
                break;
            default:
                break;
            }
            message(QStringLiteral("Sample out!"));
            return end();
        }
        // Shared, so the event can be copied on its way to the dialog without copying the samples.
        auto stores = std::make_shared<ScopeSampleStores>();
        static_cast<kovalin::ScopeSamples&>(*stores) = std::move(outcome.samples);
        const QDateTime time = now();
        const QString path = QDir(setup.folder)
                                 .filePath(scope::FormatWaveTime(QStringLiteral("%Y_%m%d_%H-%M-%S"), time) +
                                           QStringLiteral(".csv"));
        if (!WriteRepeatSampleFile(stores->ch, path, time, setup.record, setup.params.channels, stores->di,
                                   stores->dout, setup.samplingPeriodMs, setup.basePeriodMs, nullptr)) {
            message(QStringLiteral("Save sample data failed!"));
            return end();
        }
        RepeatEvent e;
        e.kind = RepeatEvent::Sample;
        e.number = number;
        e.time = time;
        e.path = path;
        e.stores = std::move(stores);
        sink(std::move(e));
        // Tested before the wait, so the last repetition ends at once. The wait below sleeps in
        // slices of up to 50 ms, 120 as 50, 50 and 20, to notice a stop soon.
        if (flags.run == 0 || number >= setup.count)
            break;
        // The pause between repetitions, cut short by a stop.
        for (int waited = 0; waited < setup.pauseMs && flags.run != 0; waited += 50)
            sleep(std::min(50, setup.pauseMs - waited));
    }
    end();
}

// A std::thread destroyed while joinable terminates the program. Join waits and clears no flag, so
// a run not stopped beforehand is waited out to its end.
CRepeatSampler::~CRepeatSampler()
{
    Join();
}

bool CRepeatSampler::IsBusy() const
{
    return !m_done->load();
}

void CRepeatSampler::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CRepeatSampler::Start(std::shared_ptr<kovalin::CInterfaceModbusRtu> link, std::function<int()> lastError,
                           RepeatRunSetup setup, Sink sink, std::function<void(int ms)> sleep)
{
    if (IsBusy() || !link)
        return false;
    // Not busy means finished, but the old thread may still be joinable, and assigning over it
    // would terminate the program.
    Join();
    m_done = std::make_shared<std::atomic<bool>>(false);
    if (!sleep)
        sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    m_thread =
        std::thread([link = std::move(link), lastError = std::move(lastError), setup = std::move(setup),
                     sink = std::move(sink), sleep = std::move(sleep), done = m_done] {
            RunRepetitions(*link, lastError, setup, sink, sleep, RepeatSamplingFlags());
            // Set after RunRepetitions returns, hence after Ended was posted: IsBusy can still be
            // true while the dialog handles Ended.
            done->store(true);
        });
    return true;
}

} // namespace tessvane
