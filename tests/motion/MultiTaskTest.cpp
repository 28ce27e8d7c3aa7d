// The preset position table on a fake link with a stepped clock: the ".multitask" and
// ".smultitask" files (golden bytes, read back by pugixml, what a partial file changes), the
// editor checks, loading from and downloading to the drive, and the task run with its keep-alive.
#include "motion/kovalin/MultiTask.h"
#include "motion/MotionFake.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <thread>

using namespace kovalin;
using namespace motiontest;

namespace {

// Runs the table and its editor without hardware: registers live in a fake link, time moves when a
// test advances the clock, and posted messages are recorded instead of dispatched. The fixture
// fills a few registers, installs a prompt handler that records texts, and builds tables or
// editors on the same link, clock and posts. Tests set public members, call the handlers directly,
// then compare the write log, the prompts or files in a temporary directory. The prompt handler,
// parameter map and keep-alive toggle are globals, so their state has to be set before an object
// is opened or run.
QByteArray Golden(const char* name)
{
    // A golden file that cannot be opened yields an empty array, so the byte comparison fails
    // against the writer's non-empty output.
    QFile f(testenv::SourceDir() + "/tests/motion/data/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a file with n segments whose distances are -100, -200 and so on, so a value tells which
// position it came from. The spellings "Fregment" and "Ditance" are the names the format uses and
// must stay. With n = 0 the list element is still there, but empty.
QByteArray Fragments(int n)
{
    QByteArray b =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Version Value=\"1.0\"><Setting><Config Mode=\"1\" "
        "CommandType=\"1\"/></Setting><Fregments>";
    for (int i = 0; i < n; ++i)
        b += "<Fregment Ditance=\"" + QByteArray::number(-100 * (i + 1)) +
             "\" Speed=\"300\" AccTime=\"20\" "
             "WaitTime=\"5\"/>";
    return b + "</Fregments></Version>";
}

class MultiTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Some tests compare with Chinese literals, so the language has to be fixed before any
        // text is loaded.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            // The answer carries the fixture's path, so a test chooses the file for a save dialog
            // by setting that member first.
            a.path = path;
            return a;
        });
        // With no P0554 record in the map an editor opens with m_bOfflineCapable false; a test
        // that wants the offline mode adds the record before calling Editor().
        GetSysParam().m_ParamMap.RemoveAll();
        link.Set32(0x0105, 131072);
        link.Set32(0x1303, 1);
        link.Set32(0x1305, 1);
        link.Set(0x0100, 14003);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it has to go before the fixture is destroyed.
        platform::SetPromptHandler({});
        GetSysParam().m_ParamMap.RemoveAll();
    }
    // A second call in the same test gives a table with its initial values again, while the
    // registers of the link keep what was written to them.
    std::unique_ptr<CMultiTaskTable> Table()
    {
        auto t = std::make_unique<CMultiTaskTable>(MakeEnv(link, clock, posts, connected));
        t->InitTable();
        return t;
    }
    std::unique_ptr<CMultiMotionTask> Editor()
    {
        auto t = std::make_unique<CMultiMotionTask>(MakeEnv(link, clock, posts, connected));
        t->OnInitDialog();
        return t;
    }
    QString File(const QByteArray& bytes)
    {
        // The counter gives each call its own name (t1, t2, ...), so a later file does not
        // overwrite an earlier one. The file is closed when f goes out of scope, which puts the
        // bytes on disk before the caller opens the path.
        const QString p = dir.filePath(QString("t%1.multitask").arg(++files));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    // Changing this after a table is built reaches a task that is already running, which is how a
    // dropped link is simulated; atomic because the test changes it while the task's cycle goes
    // on.
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
    QString path;
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(MultiTaskTest, FilesAreWrittenToTheByte)
{
    MultiTaskFileData data;
    data.mode = 1;
    data.commandType = 0;
    // Segment a sets nothing but its distance, so the golden file also pins the default speed,
    // acceleration and wait.
    MotionTaskSegment a, b;
    a.distance = -1073741823;
    b.distance = (1LL << 32) + 7; // the low 32 bits
    b.speed = 1000;
    b.accDec = 5000;
    b.wait = 10000;
    data.segments = {a, b};
    const QByteArray bytes = MultiTaskFileBytes(data);
    EXPECT_EQ(bytes, Golden("golden.multitask"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Version"));

    pugi::xml_document doc;
    // pugixml reads the bytes independently of the project's own parser, so a mistake shared by
    // writer and parser would still show.
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    pugi::xml_node list = doc.child("Version").child("Fregments");
    EXPECT_STREQ(doc.child("Version").attribute("Value").value(), "1.0");
    EXPECT_EQ(doc.child("Version").child("Setting").child("Config").attribute("Mode").as_int(), 1);
    EXPECT_EQ(std::distance(list.children("Fregment").begin(), list.children("Fregment").end()), 2);
    EXPECT_STREQ(list.first_child().attribute("Ditance").value(), "-1073741823");
    // 2^32 + 7 is 4294967303; without the upper half 7 is left.
    EXPECT_STREQ(list.last_child().attribute("Ditance").value(), "7");

    SpeedTaskFileData speed;
    speed.mode = 2;
    speed.acc = {1, 2, 3, 4, 5, 6, 7, 8};
    SpeedTaskSegment s;
    s.speed = -500;
    s.runTime = 12.37;
    s.accDec = 4;
    speed.segments = {s, SpeedTaskSegment()};
    const QByteArray sbytes = SpeedTaskFileBytes(speed);
    EXPECT_EQ(sbytes, Golden("golden.smultitask"));
    // Loading again replaces the tree in doc, so the node held in list must not be used from here
    // on.
    ASSERT_TRUE(doc.load_buffer(sbytes.constData(), static_cast<size_t>(sbytes.size())));
    EXPECT_STREQ(doc.child("Version").child("Fregments").first_child().attribute("RunTime").value(),
                 "12.370000");
    SpeedTaskFileData back;
    ASSERT_TRUE(ParseSpeedTaskFile(sbytes, &back));
    EXPECT_EQ(back.mode, 2);
    EXPECT_EQ(back.acc, speed.acc);
    ASSERT_EQ(back.segments.size(), 2u);
    EXPECT_EQ(back.segments[0].speed, -500);
    // The file holds six decimals, "12.370000", which is enough to get 12.37 back.
    EXPECT_DOUBLE_EQ(back.segments[0].runTime, 12.37);
    EXPECT_EQ(back.segments[0].accDec, 4);
}

TEST_F(MultiTaskTest, ReadingTakesWhatIsThereAsCDoes)
{
    // Numbers are read as far as they go: " -12abc" skips the blank, takes -12 and ignores the
    // letters, and 99999999999 stops at the int maximum 2147483647. A missing attribute or element
    // reads as 0. A wrong root, unclosed markup and empty text make the parse fail.
    const struct
    {
        const char* xml;
        bool ok;
        int mode, type;
        size_t segments;
        std::int64_t distance; // of the first
    } cases[] = {
        {"<Version><Setting><Config Mode=\"1\" CommandType=\"1\"/></Setting><Fregments><Fregment Ditance=\" "
         "-12abc\" "
         "Speed=\"x\"/></Fregments></Version>",
         true, 1, 1, 1, -12},
        // no Setting: the fragments still count, the settings read 0
        {"<Version><Fregments><Fregment Ditance=\"5\"/><Other/><Fregment/></Fregments></Version>", true, 0, 0,
         2, 5},
        // the list before the settings is not looked for behind them
        {"<Version><Fregments><Fregment Ditance=\"5\"/></Fregments><Setting><Config "
         "Mode=\"1\"/></Setting></Version>",
         true, 1, 0, 0, 0},
        {"<Version><Setting><Config Mode=\"99999999999\"/></Setting></Version>", true, 2147483647, 0, 0, 0},
        {"<Other><Fregments><Fregment Ditance=\"5\"/></Fregments></Other>", false, 0, 0, 0, 0},
        {"<Version><Fregments>", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh structure per case, so values from the previous case cannot satisfy the checks.
        MultiTaskFileData d;
        EXPECT_EQ(ParseMultiTaskFile(c.xml, &d), c.ok) << c.xml;
        if (!c.ok)
            continue;
        EXPECT_EQ(d.mode, c.mode) << c.xml;
        EXPECT_EQ(d.commandType, c.type) << c.xml;
        // Has to be fatal on a mismatch, because the first segment is indexed below.
        ASSERT_EQ(d.segments.size(), c.segments) << c.xml;
        if (c.segments) {
            EXPECT_EQ(d.segments[0].distance, c.distance) << c.xml;
        }
    }
    MultiTaskFileData d;
    EXPECT_FALSE(ReadMultiTaskFile(dir.filePath("missing.multitask"), &d));
}

TEST_F(MultiTaskTest, LoadingAFileIntoTheTable)
{
    auto t = Table();
    // Start and end are zero-based indexes, so 7 is the eighth segment. Setting the member
    // directly does not touch the inRange marks, hence the explicit refresh.
    t->m_nEnd = 7;
    t->UpdateRangeFlags();
    ASSERT_TRUE(t->LoadFile(File(Fragments(20))));
    EXPECT_EQ(t->m_nEnd, 7); // more than 16: the end stays
    EXPECT_EQ(t->m_nMode, 1);
    EXPECT_EQ(t->m_nCommandType, 1);
    // The table has 16 places for the 20 fragments; the last one holds the 16th, -100 × 16.
    EXPECT_EQ(t->m_segments[15].distance, -1600);

    t = Table();
    ASSERT_TRUE(t->LoadFile(File(Fragments(3))));
    // Three fragments put the end on index 2, and the range marks follow it: index 2 is inside,
    // index 3 is outside.
    EXPECT_EQ(t->m_nEnd, 2); // "3"
    EXPECT_EQ(t->m_segments[2].distance, -300);
    // 10000 is the initial distance, kept because the file has no fourth fragment.
    EXPECT_EQ(t->m_segments[3].distance, 10000);
    EXPECT_EQ(t->m_segments[2].inRange, 1);
    EXPECT_EQ(t->m_segments[3].inRange, 0);

    // an empty list clears the end and leaves the segments and their marks
    ASSERT_TRUE(t->LoadFile(File(Fragments(0))));
    EXPECT_EQ(t->m_nEnd, -1);
    EXPECT_EQ(t->m_segments[2].inRange, 1);
    EXPECT_EQ(t->m_segments[0].distance, -100);
    EXPECT_TRUE(prompts.empty());

    // a foreign file changes nothing; a mode outside the combo is said and left unselected
    EXPECT_FALSE(t->LoadFile(File("<Other/>")));
    EXPECT_EQ(t->m_nMode, 1);
    ASSERT_TRUE(
        t->LoadFile(File("<Version><Setting><Config Mode=\"3\" CommandType=\"1\"/></Setting></Version>")));
    // The load still returns true and takes the command type; the bad mode costs one prompt and
    // shows as -1, no selection.
    EXPECT_EQ(t->m_nMode, -1);
    EXPECT_EQ(t->m_nCommandType, 1);
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(MultiTaskTest, SavingStopsAtTheEndSegment)
{
    auto t = Table();
    t->m_nStart = 2;
    t->m_nEnd = 4; // "5"
    t->m_segments[0].distance = 111;
    path = dir.filePath("out.multitask");
    t->OnSaveFileButton();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(38012)});
    MultiTaskFileData d;
    ASSERT_TRUE(ReadMultiTaskFile(path, &d));
    // End index 4 gives the five segments 0 to 4; the start of 2 is not used to skip the first
    // ones.
    ASSERT_EQ(d.segments.size(), 5u);
    EXPECT_EQ(d.segments[0].distance, 111); // from segment 1, whatever the start
    t->m_nEnd = -1;
    ASSERT_TRUE(t->SaveFile(path));
    ASSERT_TRUE(ReadMultiTaskFile(path, &d));
    // With no end selected the count is -1 + 1 = 0, so the list is written empty. Reading into the
    // same structure replaces the five earlier segments rather than adding to them.
    EXPECT_TRUE(d.segments.empty());
}

TEST_F(MultiTaskTest, EditorChecksAndTheAccLimit)
{
    auto t = Table();
    link.Set(0x0011, 3000); // the table (and the page) keep 1000 whatever the drive says
    const struct
    {
        // Kept in 64 bits so that values just past ±1073741824 (2^30) reach the check whole. The
        // cases sit on both sides of each bound: distance ±2^30 inclusive, speed 1 to 1000, wait
        // up to 10000, and acceleration up to five times the speed, 1000 at speed 200.
        std::int64_t distance, speed, acc, wait;
        UINT text; // 0 accepted
    } cases[] = {{-1073741823, 200, 10, 10, 0},
                 {1073741824, 200, 10, 10, 0},
                 {-1073741824, 200, 10, 10, 38006},
                 {1073741825, 200, 10, 10, 38006},
                 {0, 1000, 10, 10, 0},
                 {0, 1001, 10, 10, 38007},
                 {0, 0, 0, 10, 38007},
                 {0, 200, 1001, 10, 38008},
                 {0, 200, 10, 10001, 38009},
                 {0, 200, -1, 10, 38008}};
    for (const auto& c : cases) {
        prompts.clear();
        t->m_nDistance = c.distance;
        t->m_nSpeed = c.speed;
        t->UpdateAccLimit();
        // Set after UpdateAccLimit, which cuts the value down to the limit: set earlier, 1001 at
        // speed 200 would become 1000 and the refusal could not be seen.
        t->m_nAccDec = c.acc;
        t->m_nWait = c.wait;
        EXPECT_EQ(t->ValidateTask() != FALSE, c.text == 0) << c.distance << " " << c.speed;
        if (c.text) {
            ASSERT_EQ(prompts.size(), 1u);
            // The texts have a range filled in behind the wording, so the first six characters are
            // enough to identify the message.
            EXPECT_TRUE(prompts[0].startsWith(LoadResString(c.text).left(6))) << prompts[0].toStdString();
        }
    }
    EXPECT_EQ(FormatText(LoadResString(38007), {"1000"}), QString::fromUtf8("最大运行速度超限[1, 1000]"));
    t->m_nSpeed = 1000;
    t->UpdateAccLimit();
    EXPECT_EQ(t->m_nAccLimit, 5000);
    t->m_nSpeed = 100;
    t->m_nAccDec = 800;
    t->UpdateAccLimit();
    EXPECT_EQ(t->m_nAccLimit, 500);
    // Lowering the speed to 100 brings the limit to 5 × 100 = 500 and pulls the 800 already
    // entered down with it.
    EXPECT_EQ(t->m_nAccDec, 500);
    EXPECT_EQ(t->m_strAccRange, "[0, 500]");
    // apply stores the editor into the chosen segment
    t->m_nTask = 3;
    t->m_nDistance = 42;
    // The other editor fields still hold values inside their ranges (speed 100, acceleration 500,
    // wait 10), so the distance is the one thing to set.
    ASSERT_TRUE(t->OnBnClickedApply());
    EXPECT_EQ(t->m_segments[3].distance, 42);
    EXPECT_TRUE(t->SelectSegment(0));
    EXPECT_EQ(t->m_nDistance, 10000);
    EXPECT_EQ(t->m_nTask, 0);
}

TEST_F(MultiTaskTest, LoadFromAndDownloadToTheDrive)
{
    auto t = Table();
    for (int i = 0; i < 16; ++i) {
        // Each segment takes five registers from 0x170C: a 32-bit distance in the first two, then
        // speed, acceleration and wait. The sixteenth ends at 0x175B. A negative distance is
        // stored as its two's complement and must read back with its sign.
        link.Set32(0x170C + 5 * i, static_cast<UINT>(-5 * (i + 1)));
        link.Set(0x170E + 5 * i, 200);
        link.Set(0x170F + 5 * i, 300);
        link.Set(0x1710 + 5 * i, 7);
    }
    link.Unmap(0x170E + 5 * 10); // segment 11 does not read
    link.Set(0x1700, 1);
    link.Set(0x1705, 2);
    // 0x1701 holds the number of segments, not the end: start index 2 and 4 segments give the end
    // 2 + 4 - 1 = 5 expected below.
    link.Set(0x1701, 4);
    link.Set(0x1704, 1);
    t->LoadFromDrive();
    EXPECT_EQ(t->m_segments[0].distance, -5);
    EXPECT_EQ(t->m_segments[0].accDec, 60); // 300 × 200 / 1000
    EXPECT_EQ(t->m_segments[9].wait, 7);
    EXPECT_EQ(t->m_segments[10].distance, 10000); // the loop ended there
    EXPECT_EQ(t->m_nMode, 1);
    EXPECT_EQ(t->m_nStart, 2);
    EXPECT_EQ(t->m_nEnd, 5);
    EXPECT_EQ(t->m_nCommandType, 1);
    EXPECT_EQ(t->m_segments[1].inRange, 0);
    EXPECT_EQ(t->m_segments[5].inRange, 1);

    // a segment that could not run is refused before anything is written
    t->m_segments[12].speed = 0;
    link.ClearLog();
    EXPECT_FALSE(t->CheckDownload());
    EXPECT_TRUE(link.Log().empty());
    ASSERT_EQ(prompts.size(), 1u);
    // The message counts from one, so index 12 is reported as segment 13.
    EXPECT_TRUE(prompts[0].startsWith(QString::fromUtf8("任务段13："))) << prompts[0].toStdString();
    t->m_segments[12].speed = 200;

    ASSERT_TRUE(t->CheckDownload());
    ASSERT_TRUE(t->DownloadTasks());
    auto log = link.Log();
    // Four writes per segment, since the 32-bit distance is logged as one, and then the four run
    // settings. The settings come last, after the segments they refer to.
    ASSERT_EQ(log.size(), 16u * 4 + 4);
    EXPECT_EQ(log[0], (Write{0x170C, static_cast<UINT>(-5)}));
    EXPECT_EQ(log[2], (Write{0x170F, 300})); // 60 × 1000 / 200
    EXPECT_EQ(log[64], (Write{0x1700, 1}));
    EXPECT_EQ(log[65], (Write{0x1705, 2}));
    EXPECT_EQ(log[66], (Write{0x1701, 4}));
    EXPECT_EQ(log[67], (Write{0x1704, 1}));

    // a failure within the segments writes none of the run settings
    link.ClearLog();
    // This is the wait of the seventh segment, 0x172E, so the failure comes in the middle of the
    // block.
    link.FailWrite(0x1710 + 5 * 6);
    EXPECT_FALSE(t->DownloadTasks());
    for (const Write& w : link.Log())
        EXPECT_TRUE(w.first >= 0x170C && w.first < 0x175C) << w.first;
}

TEST_F(MultiTaskTest, RunKeepsTheTaskAliveAndShowsTheSegment)
{
    auto t = Editor();
    EXPECT_EQ(t->m_nSpeedLimit, 3000); // the editor takes 0x0011
    EXPECT_FALSE(t->m_bOfflineCapable);
    // The toggle is global and keeps its value between runs, so it is preset to make the first
    // keep-alive word known: 50010.
    g_bTaskKeepAliveHigh = true;
    link.Set(0x175C, 3);
    t->OnBnClickedRun();
    ASSERT_TRUE(t->m_bRunning) << (prompts.empty() ? "" : prompts[0].toStdString());
    EXPECT_EQ(t->m_nRunText, 38014u);
    EXPECT_FALSE(t->IsCtrlEnabled(CMultiTaskTable::IDC_APPLY));
    EXPECT_TRUE(t->IsCtrlEnabled(CMultiTaskTable::IDC_SAVE_FILE));
    auto log = link.Log();
    // At least, not exactly: the keep-alive cycle may already have added its own word. The first
    // 68 writes are the full table download (16 × 4 + 4), so starting a run also sends the table.
    ASSERT_GE(log.size(), 68u + 2);
    EXPECT_EQ(log[68], (Write{0x302F, 0}));
    EXPECT_EQ(log[69], (Write{0x302F, 90}));
    for (int cycle = 1; cycle <= 2; ++cycle) {
        // Waiting for the nth sleep makes sure the cycle has done its work before the clock moves
        // on. With the third wait below, three cycles are complete and three keep-alive words are
        // in the log.
        ASSERT_TRUE(clock.WaitSleeps(cycle));
        clock.Advance(100);
    }
    ASSERT_TRUE(clock.WaitSleeps(3));
    ASSERT_TRUE(posts.WaitFor(WM_TASK_SEGMENT));
    EXPECT_EQ(posts.All().front(), (std::pair<UINT, WPARAM>{WM_TASK_SEGMENT, 1}));
    // Posted messages are recorded and not delivered, so the handler is called by hand.
    t->OnRunSegment(3);
    EXPECT_EQ(t->m_strRunning, "3");
    EXPECT_EQ(t->m_nRunningSegment, 3);
    log = link.Log();
    // The cycle is asleep on a clock that stands still, so what is logged after this belongs to
    // the stop alone.
    link.ClearLog();
    t->OnBnClickedRun(); // stop
    EXPECT_FALSE(t->m_bRunning);
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x302F, 0}}));
    EXPECT_TRUE(t->IsCtrlEnabled(CMultiTaskTable::IDC_APPLY));
    EXPECT_EQ(t->m_nRunText, 38013u);
    // the toggle goes on across runs
    std::vector<UINT> words;
    // Leaves out 0 and 90, the words written when starting, so that the alternating keep-alive
    // words remain.
    for (const Write& w : log)
        if (w.first == 0x302F && w.second != 0 && w.second != 90)
            words.push_back(w.second);
    EXPECT_EQ(words, (std::vector<UINT>{50010, 858, 50010}));
    // The sleep count goes on over both runs, so the new run's first cycle is found relative to
    // it.
    const int sleeps = clock.Sleeps();
    t->OnBnClickedRun();
    ASSERT_TRUE(clock.WaitSleeps(sleeps + 1));
    t->OnBnClickedRun();
    EXPECT_EQ(link.Count(0x302F, 858), 1); // not 50010 again
    EXPECT_EQ(link.Count(0x302F, 50010), 0);
    EXPECT_EQ(link.Log().back(), (Write{0x302F, 0}));
}

TEST_F(MultiTaskTest, RunRefusalsAlarmsAndTheOfflineMode)
{
    CDBPARAMETER offline;
    offline.m_strCode = "P0554";
    offline.m_nAddress = 0x0536;
    offline.m_nWidth = 16;
    GetSysParam().m_ParamMap.SetAt("P0554", offline);
    // The value is read when the editor opens, so register and record must be in place before
    // that. 65535 opens with the box checked.
    link.Set(0x0536, 65535);
    auto t = Editor();
    EXPECT_TRUE(t->m_bOfflineCapable);
    EXPECT_TRUE(t->m_bOffline);

    t->m_nStart = 3;
    t->m_nEnd = 2;
    t->OnBnClickedRun();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(38010)});
    EXPECT_FALSE(t->m_bRunning);
    // Start equal to end is a valid run of one segment, and this lets the following runs get past
    // the range check.
    t->m_nEnd = 3;

    prompts.clear();
    // 0x1704 is the last register of the table download, so the run is given up before the run
    // word 0x302F is due.
    link.FailWrite(0x1704);
    t->OnBnClickedRun();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_FALSE(t->m_bRunning);
    link.FailWrite(testsupport::FakeDriveLink::kNoRegister);

    // the link drops while running: 6277, idle, 0x302F untouched
    prompts.clear();
    t->OnBnClickedRun();
    ASSERT_TRUE(t->m_bRunning);
    const size_t before = posts.All().size();
    connected = false;
    ASSERT_TRUE(CycleUntilPosted(clock, posts, before));
    link.ClearLog();
    // The message carries the alarm code in its WPARAM; the newest post is the one that followed
    // the loss of the link.
    t->OnTaskAlarm(static_cast<int>(posts.All().back().second));
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_FALSE(t->m_bRunning);
    EXPECT_TRUE(link.Log().empty());
    connected = true;

    // the check box writes P0554; a failed write puts the box back
    t->OnBnClickedOfflineRun(false);
    // Unchecked is stored as 1, not 0.
    EXPECT_EQ(link.Reg(0x0536), 1u);
    EXPECT_FALSE(t->m_bOffline);
    link.FailWrite(0x0536);
    prompts.clear();
    t->OnBnClickedOfflineRun(true);
    EXPECT_FALSE(t->m_bOffline);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    link.FailWrite(testsupport::FakeDriveLink::kNoRegister);

    // closing: offline on leaves the run word alone, off stops the task
    t->OnBnClickedOfflineRun(true);
    link.ClearLog();
    t->OnDestroy();
    EXPECT_EQ(link.Count(0x302F, 0), 0);
    // The same object is closed a second time to take the other branch. The log was cleared once
    // before both calls, so a count of 1 comes from this one.
    t->m_bOffline = false;
    t->OnDestroy();
    EXPECT_EQ(link.Count(0x302F, 0), 1);
}

TEST_F(MultiTaskTest, ProfileAndUserDistance)
{
    auto t = Editor();
    link.Set32(0x1303, 2);
    // The gear value is taken over at opening, so the editor is opened again after the register
    // changed.
    t = Editor();
    EXPECT_EQ(t->m_nGearNum, 2);
    EXPECT_EQ(t->m_strDistanceUnit, "rev");
    t->m_nDistance = -131072;
    t->OnBnClickedConvert();
    EXPECT_EQ(t->m_strUserDistance, "2.00"); // |d| × 2 / (1 × 131072)
    t->m_nSpeed = 0;
    // A speed of 0 gives no profile to draw, and the call has to say so by returning false.
    EXPECT_FALSE(t->DrawTaskProfile());
}

} // namespace
