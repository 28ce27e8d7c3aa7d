// The configuration, run-direction and motor-parameter steps of the gantry wizard without their
// windows, on the stepped two-station bench.
#include "gantry/GantryBench.h"
#include "gantry/kovalin/GantryCreateSetting.h"
#include "gantry/kovalin/GantryHoming.h"
#include "gantry/kovalin/GantryIdentify.h"
#include "gantry/kovalin/GantryInertia.h"
#include "gantry/kovalin/GantryMotorSetting.h"
#include "gantry/kovalin/GantryRunDirection.h"
#include "gantry/kovalin/GantryTune.h"
#include "params/kovalin/DBParameter.h"
#include "sim/drive/HomingResponder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using namespace kovalin;
using namespace gantrytest;
using Log = std::vector<std::string>;

namespace {

// The model as the settings hold it, with some records changed for a test.
class EditedCodes : public CCodeResolver
{
public:
    // Edited records hide those of the settings; other codes pass through to them. Tests can thus
    // change a record without touching the global parameters that other tests use.
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        if (auto it = m_edits.find(code); it != m_edits.end()) {
            out = it->second;
            return TRUE;
        }
        return GetSysParam().ResolveCode(code, out);
    }
    // 32-bit values travel with the low word first. 1048576 = 0x00100000 therefore appears in the
    // logs as "0x0000,0x0010".
    BOOL ResolveLowWordFirst() const override { return TRUE; }
    // The first call copies the record out of the settings, later calls return the same copy. The
    // reference stays valid when more codes are edited, as a std::map does not move its entries;
    // UnitRuleOfTheLists holds two of them at once.
    CDBPARAMETER& Edit(const QString& code)
    {
        if (!m_edits.count(code))
            GetSysParam().ResolveCode(code, m_edits[code]);
        return m_edits[code];
    }

private:
    std::map<QString, CDBPARAMETER> m_edits;
};

// Describes one digital input by its pin and by the code of the parameter that holds its function.
IOConfigParam Di(const char* pin, const char* func)
{
    IOConfigParam p;
    p.m_strPin = QString::fromLatin1(pin);
    p.m_strFuncName = QString::fromLatin1(func);
    return p;
}

class GantryStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // The order here is the order of the entries in the combos, so index 0 is P0300 and index
        // 2 is P0304. The configuration tests choose inputs by that index.
        program.dis = {Di("CN1-9", "P0300"), Di("CN1-10", "P0302"), Di("CN1-34", "P0304"),
                       Di("CN1-8", "P0306")};
        program.map = &GetSysParam().m_ParamMap;
        for (UINT a : {0x2000u, 0x1406u, 0x2202u})
            bench.master.Set(a, 0);
        for (uint16_t a : {0x2000, 0x1406, 0x303D})
            bench.slave.drive.SetRegister(a, 0);
        // 0x303D = 1 is the slave's ready sign. The tests of a slave that does not become ready
        // set it back to 0.
        bench.slave.drive.SetRegister(0x303D, 1);
        Make(GantryFamilyV1());
    }
    // Builds the wizard for a family from the present state of program. A test that changes
    // program, for example its motor codes or the EtherCAT flag, calls this again afterwards. The
    // logs are cleared, so the traffic of the construction does not count.
    void Make(const GantryFamily& family)
    {
        MotionEnv env = bench.Env();
        env.codes = &codes;
        wizard = std::make_unique<CGantryWizard>(family, env, program);
        bench.ClearLogs();
    }
    // The writes the slave received, as text.
    Log SlaveWrites() const
    {
        // Decodes what the slave has received since the logs were last cleared, so successive
        // calls return a growing list.
        Log out;
        for (const auto& r : sim::DecodeRequests(bench.slave.drive))
            if (r.IsWrite())
                out.push_back(r.Text());
        return out;
    }
    // The writes outside the given range, both ends included. The tests pass 0x093B to 0x093E, the
    // relay's registers, to separate what is meant for the master from what it passes on to the
    // slave.
    Log MasterWritesBut(UINT from, UINT to) const
    {
        Log out;
        for (const auto& r : bench.master.Requests())
            if (r.IsWrite() && (r.address < from || r.address > to))
                out.push_back(r.Text());
        return out;
    }

    Prompts prompts;
    SteppedGantry bench;
    EditedCodes codes;
    GantryProgram program;
    std::unique_ptr<CGantryWizard> wizard;
};

// --- configuration ---------------------------------------------------------------------------

TEST_F(GantryStepsTest, ConfigurationWritesInOrder)
{
    CGantryCreateSetting page(*wizard);
    page.OnInitDialog();
    // No input carries either function yet: no input is chosen, and a Write changes none.
    EXPECT_EQ(page.m_syncMaster.texts.size(), 4);
    EXPECT_EQ(page.m_syncMaster.texts[0], "CN1-9:伺服使能");
    EXPECT_EQ(page.m_syncMaster.sel, -1);
    EXPECT_EQ(page.m_nDeviation, 10000);
    ASSERT_TRUE(page.OnWrite());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x221C=10000", "W 0x221A=0"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x221C=10000", "W 0x221A=0"}));

    // Inputs that carry the functions on either drive.
    bench.master.Set(0x0304, 39);
    // The two drives carry the functions on different inputs: the master on the third and fourth,
    // the slave on the first and second. The expected writes below show that each axis is written
    // at its own inputs.
    bench.master.Set(0x0306, 40);
    bench.slave.drive.SetRegister(0x0300, 39);
    bench.slave.drive.SetRegister(0x0302, 40);
    page.OnRead();
    EXPECT_EQ(page.m_syncMaster.Selected(), "CN1-34:龙门同步使能");
    EXPECT_EQ(page.m_clearSlave.Selected(), "CN1-10:龙门偏差清除");
    bench.ClearLogs();
    page.m_nDeviation = 2000;
    page.m_alignment.sel = 2;
    ASSERT_TRUE(page.OnWrite());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E),
              (Log{"W 0x221C=2000", "W 0x221A=2", "W 0x0304=39", "W 0x0306=40"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x221C=2000", "W 0x221A=2", "W 0x0300=39", "W 0x0302=40"}));

    // Sync enable moved to DI1 of the master: only DI1 is written, DI3 keeps its function.
    bench.ClearLogs();
    // The chosen entry decides the register and the function decides the value: index 0 gives
    // 0x0300 = 39. The former input is not cleared, so afterwards both hold 39.
    page.m_syncMaster.sel = 0;
    ASSERT_TRUE(page.OnWrite());
    EXPECT_EQ(bench.master.Count(0x0300, 39), 1);
    EXPECT_EQ(bench.master.Count(0x0304, 39), 0);
    EXPECT_EQ(bench.master.Reg(0x0304), 39u);
}

TEST_F(GantryStepsTest, ConfigurationReadsAndItsEdges)
{
    // An input whose function is 39 in the map is chosen at start.
    codes.Edit("P0304").m_nCurValue = 39;
    CGantryCreateSetting page(*wizard);
    page.OnInitDialog();
    EXPECT_EQ(page.m_syncMaster.Selected(), "CN1-34:龙门同步使能");
    // The slave's combo shows the same input, since at opening both axes are filled from the one
    // parameter map and not from the drives.
    EXPECT_EQ(page.m_syncSlave.Selected(), "CN1-34:龙门同步使能");

    // An alignment outside the list: no selection, and Write leaves the alignment alone.
    bench.master.Set(0x221A, 7);
    bench.relay->SetSlavePresent(false); // and a slave that does not answer
    page.OnRead();
    EXPECT_EQ(page.m_alignment.sel, -1);
    EXPECT_TRUE(page.m_syncSlave.texts.isEmpty());
    EXPECT_EQ(page.m_syncSlave.sel, -1);
    EXPECT_TRUE(page.m_clearSlave.texts.isEmpty());
    // The master's list survives the failed slave read, as each axis is filled on its own.
    EXPECT_EQ(page.m_syncMaster.texts.size(), 4);
    EXPECT_TRUE(prompts.Texts().isEmpty()); // reads fail silently
    bench.relay->SetSlavePresent(true);
    bench.ClearLogs();
    ASSERT_TRUE(page.OnWrite());
    EXPECT_EQ(bench.master.Count(0x221A, 7), 0);
    const Log slaveWrites = SlaveWrites();
    EXPECT_TRUE(std::none_of(slaveWrites.begin(), slaveWrites.end(),
                             [](const std::string& w) { return w.rfind("W 0x221A", 0) == 0; }));

    // An EtherCAT model: no input is read or written.
    program.etherCat = true;
    Make(GantryFamilyOld());
    CGantryCreateSetting ecat(*wizard);
    ecat.OnInitDialog();
    // An input is chosen by hand here, so that a write which did not respect the EtherCAT flag
    // would show up at 0x0300.
    ecat.m_syncMaster.sel = 0;
    ecat.OnRead();
    ecat.OnWrite();
    for (const auto& r : bench.master.Requests())
        EXPECT_FALSE(r.address >= 0x0300 && r.address <= 0x0307) << r.Text();
    EXPECT_EQ(bench.master.Count(0x2230, 0), 1); // P2248, the older alignment
    EXPECT_TRUE(ecat.DiHidden());

    // A failing slave write is named.
    prompts.Clear();
    bench.relay->SetSlavePresent(false);
    EXPECT_FALSE(ecat.OnWrite());
    EXPECT_EQ(prompts.Texts(), QStringList{"与从站通信失败"});
}

// --- run direction ---------------------------------------------------------------------------

class RunDirection : public GantryStepsTest
{
protected:
    void SetUp() override
    {
        GantryStepsTest::SetUp();
        // The page gets two callbacks: one collects the end messages of the worker, the other
        // counts the requests to go to the identification step.
        dir = std::make_unique<CGantryRunDirection>(
            *wizard,
            [this](UINT msg, WPARAM w, LPARAM) {
                std::lock_guard g(m_endsMutex);
                ends.push_back({msg, w});
            },
            [this] { ++identifyCalls; });
        dir->OnInitDialog();
    }
    // Ends the worker while m_endsMutex and ends are still there; both are declared after dir and
    // would be destroyed before it.
    void TearDown() override { dir.reset(); }
    // Lets the worker run `cycles` cycles (each ends in its 100 ms sleep).
    void Cycles(size_t cycles)
    {
        const auto count = [this] {
            std::lock_guard g(bench.m_sleepMutex);
            return std::count_if(bench.sleeps.begin(), bench.sleeps.end(),
                                 [](const auto& s) { return s.second == 100; });
        };
        // The target is relative to the pauses already made, so the calls can be chained. The loop
        // also ends when the test is no longer enabled, since no further pause would come then.
        const long target = count() + static_cast<long>(cycles);
        while (count() < target && dir->IsEnabled())
            std::this_thread::yield();
    }
    std::vector<uint16_t> SlaveCommandWords() const
    {
        std::vector<uint16_t> out;
        for (const auto& r : sim::DecodeRequests(bench.slave.drive))
            if (r.IsWrite() && r.address == 0x2000)
                out.push_back(r.Value());
        return out;
    }

    // The first end message, or nothing while none has come. Callers poll it because the worker
    // posts from its own thread.
    std::optional<std::pair<UINT, WPARAM>> FirstEnd()
    {
        std::lock_guard g(m_endsMutex);
        if (ends.empty())
            return std::nullopt;
        return ends.front();
    }

    std::unique_ptr<CGantryRunDirection> dir;
    std::mutex m_endsMutex;
    std::vector<std::pair<UINT, WPARAM>> ends;
    int identifyCalls = 0;
};

TEST_F(RunDirection, TestOfTheSlave)
{
    dir->m_bMasterAxis = false;
    dir->m_nSpeed = 100;
    bench.master.Set(0x223B, 1); // follow enable on: a slave test does not look at it
    ASSERT_TRUE(dir->OnEnable());
    EXPECT_EQ(bench.master.Reads(0x223B), 0);
    EXPECT_EQ(bench.slave.drive.GetRegister(0x1406), uint16_t(100));
    // Three cycles on each side of a jog command make sure that the worker has sent the matching
    // command word at least once before the next change.
    Cycles(3);
    dir->OnJog(true, true);
    Cycles(3);
    dir->OnJog(true, false);
    Cycles(3);
    // The same button starts and stops: called during a test, OnEnable ends it and sends the stop
    // word.
    ASSERT_TRUE(dir->OnEnable()); // the stop
    EXPECT_FALSE(dir->IsEnabled());
    // The start word, standing, forward while held, standing again, then the stop word.
    const auto words = SlaveCommandWords();
    ASSERT_GE(words.size(), 8u);
    EXPECT_EQ(words.front(), 0x80);
    EXPECT_EQ(words.back(), 0x41);
    // The number of repeated words depends on the timing of the threads, so runs of equal words
    // are reduced to one. 0x01, 0x01, 0x11, 0x11, 0x01, 0x41 becomes the four phases expected
    // below. Index 0 is skipped, as it is the start word.
    std::vector<uint16_t> phases;
    for (size_t i = 1; i < words.size(); ++i)
        if (phases.empty() || phases.back() != words[i])
            phases.push_back(words[i]);
    EXPECT_EQ(phases, (std::vector<uint16_t>{0x01, 0x11, 0x01, 0x41}));
    Log speeds;
    for (const auto& w : SlaveWrites())
        if (w.rfind("W 0x1406", 0) == 0)
            speeds.push_back(w);
    EXPECT_EQ(speeds, (Log{"W 0x1406=100", "W 0x1406=100", "W 0x1406=0"}));
    // The master's fault and emergency stop are what the worker watches.
    EXPECT_GT(bench.master.Reads(0x2028), 3);
    EXPECT_GT(bench.master.Reads(0x2002), 3);
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(RunDirection, CommandWordsEveryCycle)
{
    ASSERT_TRUE(dir->OnEnable());
    Cycles(6);
    dir->OnEnable();
    // Between two command words of the master exactly one pause of 100 ms.
    std::vector<size_t> words;
    const auto requests = bench.master.Requests();
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].IsWrite() && requests[i].address == 0x2000 && requests[i].Value() == 0x01)
            words.push_back(i);
    ASSERT_GE(words.size(), 5u);
    std::lock_guard g(bench.m_sleepMutex);
    // A pause belongs between two command words if it began after the earlier one and no later
    // than the next. With words at requests 10 and 14, that means a stored count from 11 to 14.
    for (size_t k = 1; k < words.size(); ++k) {
        const auto pauses = std::count_if(bench.sleeps.begin(), bench.sleeps.end(), [&](const auto& s) {
            return s.first > words[k - 1] && s.first <= words[k];
        });
        EXPECT_EQ(pauses, 1) << k;
    }
    EXPECT_TRUE(
        std::all_of(bench.sleeps.begin(), bench.sleeps.end(), [](const auto& s) { return s.second == 100; }));
}

TEST_F(RunDirection, RefusalsAndEnds)
{
    // The speed outside its label's range is refused before anything moves.
    for (int speed : {0, 3001}) {
        // One below and one above the permitted range of 1 to 3000. The empty write log afterwards
        // shows that the check comes first.
        dir->m_nSpeed = speed;
        EXPECT_FALSE(dir->OnEnable());
    }
    EXPECT_EQ(prompts.Texts(), (QStringList{"最大速度超限[1, 3000]", "最大速度超限[1, 3000]"}));
    EXPECT_TRUE(bench.master.Log().empty());
    dir->m_nSpeed = 60;

    // A missing pole identification sends the user to the identification step.
    bench.master.Set(0x3044, 0);
    EXPECT_FALSE(dir->OnEnable());
    EXPECT_EQ(identifyCalls, 1);
    bench.master.Set(0x3044, 1);

    // The worker's ends: link lost, fault, emergency stop; each ends the test with its text.
    const struct
    {
        // The field what selects the condition that is broken, and reason is the value that the
        // worker must post for it.
        int what;
        WPARAM reason;
        const char* text;
    } cases[] = {{3, 3, "设备通信异常"}, {1, 1, "设备故障！"}, {2, 2, "设备急停!"}};
    for (const auto& c : cases) {
        prompts.Clear();
        {
            // Without this, FirstEnd would return the message of the previous case at once.
            std::lock_guard g(m_endsMutex);
            ends.clear();
        }
        // Link, fault and emergency stop are put back before each start, because the previous case
        // left one of them in its failing state.
        bench.connected = true;
        bench.master.Set(0x2028, 0x1000);
        bench.master.Set(0x2002, 0);
        ASSERT_TRUE(dir->OnEnable()) << c.what;
        if (c.what == 3)
            bench.connected = false;
        else if (c.what == 1)
            bench.master.Set(0x2028, 0x3000);
        else
            bench.master.Set(0x2002, 1);
        std::optional<std::pair<UINT, WPARAM>> end;
        while (!(end = FirstEnd()))
            std::this_thread::yield();
        ASSERT_EQ(*end, (std::pair<UINT, WPARAM>{WM_GANTRY_TEST_END, c.reason}));
        // The message goes to its handler by hand, as a window would do it. The handler shows the
        // text, and the stop word 0x41 must be the last write, in the case of the lost link too.
        dir->OnTestEnd(end->second);
        EXPECT_FALSE(dir->IsEnabled());
        EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(bench.master.Log().back(), (testsupport::FakeDriveLink::Write{0x2000, 0x41}));
    }
}

TEST_F(RunDirection, DirectionsAndClosing)
{
    dir->m_dirSlave.sel = 1;
    dir->m_encSlave.sel = 1;
    dir->OnWrite(false);
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x0401=1", "W 0x2202=1"}));
    bench.master.Set(0x0401, 1);
    dir->OnRead(true);
    EXPECT_EQ(dir->m_dirMaster.sel, 1);
    // Failures are said, and a failed read leaves its combo.
    bench.relay->SetSlavePresent(false);
    dir->OnRead(false);
    // The 1 was chosen at the start of the test. A failed read keeps it and does not fall back to
    // a default.
    EXPECT_EQ(dir->m_dirSlave.sel, 1);
    dir->OnWrite(false);
    // One message from the failed read and one from the failed write.
    EXPECT_EQ(prompts.Texts(), (QStringList{"设备通信异常", "设备通信异常"}));
    // Closing with no test run: the stop word to the chosen axis.
    bench.relay->SetSlavePresent(true);
    bench.ClearLogs();
    dir->m_bMasterAxis = false;
    dir->OnDestroy();
    // 65 is 0x41, the same stop word that ends a running test. It goes to the slave because the
    // master axis was deselected just before.
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x2000=65"}));
}

// --- motor parameters ------------------------------------------------------------------------

TEST_F(GantryStepsTest, MotorParametersUploadAndCopy)
{
    program.motorCodes = {"P0101", "P0105", "P0110"};
    // Rebuilds the wizard, so that its pages see the three motor codes set above.
    Make(GantryFamilyV1());
    CGantryMotorSetting page(*wizard);
    page.BuildRows();
    ASSERT_EQ(page.m_rows.Count(), 3);
    EXPECT_FALSE(page.Copy()); // database defaults are never copied
    EXPECT_TRUE(SlaveWrites().empty());

    bench.master.Set(0x0101, 380);
    // P0105 is a 32-bit parameter, which lets the copy below also show the order of the two words.
    bench.master.Set32(0x0105, 1048576);
    // The last two digits of a code are decimal and become the low byte of the address: 10 is
    // 0x0A, so P0110 lies at 0x010A.
    bench.slave.drive.SetRegister(0x010A, 800); // P0110
    ASSERT_TRUE(page.Upload());
    EXPECT_EQ(bench.master.Count(0x0500, 9052), 1);
    EXPECT_EQ(page.m_rows.Find("P0105")->nMaster, 1048576);
    EXPECT_EQ(page.m_rows.Find("P0110")->nSlave, 800);
    CGantryParamListModel& list = *page.Model();
    EXPECT_EQ(list.CellText(1, CGantryParamListModel::ColMaster), "1048576");
    // The raw 800 is shown with the three decimals of this parameter.
    EXPECT_EQ(list.CellText(2, CGantryParamListModel::ColSlave), "0.800");
    // The two value cells are grey exactly where the axes differ.
    EXPECT_EQ(list.CellBackground(0, CGantryParamListModel::ColMaster), QColor(168, 168, 168));
    EXPECT_EQ(list.CellBackground(0, CGantryParamListModel::ColName), QColor(228, 250, 245));
    page.m_rows.Find("P0110")->nFlag = 0; // an unmarked row is copied too
    bench.ClearLogs();
    prompts.Clear();
    ASSERT_TRUE(page.Copy());
    const Log writes = SlaveWrites();
    // The access code opens the sequence and 0x2004 = 1, the restart, closes it, with the values
    // in row order between them. 0x010A receives the master's 720, not the 800 that was read from
    // the slave.
    EXPECT_EQ(writes,
              (Log{"W 0x0500=9052", "W 0x0101=380", "W 0x0105=0x0000,0x0010", "W 0x010A=720", "W 0x2004=1"}));
    EXPECT_EQ(prompts.Texts(), QStringList{LoadResString(41007)});
    // The wait for the slave: 500 ms, then 0x303D at once.
    std::lock_guard g(bench.m_sleepMutex);
    const auto pauses = [&](int ms) {
        return std::count_if(bench.sleeps.begin(), bench.sleeps.end(),
                             [ms](const auto& p) { return p.second == ms; });
    };
    // One fixed wait of 500 ms, then the ready sign is found at the first look. The 0 on the next
    // line shows that no further polling pause was needed.
    EXPECT_EQ(pauses(500), 1);
    EXPECT_EQ(pauses(100), 0);
}

TEST_F(GantryStepsTest, MotorParametersEdges)
{
    // No motor parameter: only the access codes, and Copy still waits and asks.
    CGantryMotorSetting empty(*wizard);
    empty.BuildRows();
    ASSERT_TRUE(empty.Upload());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x0500=9052"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x0500=9052"}));
    ASSERT_TRUE(empty.Copy());
    EXPECT_EQ(bench.slave.drive.GetRegister(0x2004), uint16_t(1));

    // A slave that never takes them: a time-out message, no restart.
    bench.slave.drive.SetRegister(0x303D, 0);
    // 0x2004 still holds the 1 of the copy above. It is cleared so that the 0 expected after the
    // time-out really shows a restart that was not sent.
    bench.slave.drive.SetRegister(0x2004, 0);
    prompts.Clear();
    EXPECT_FALSE(empty.Copy());
    EXPECT_EQ(bench.slave.drive.GetRegister(0x2004), uint16_t(0));
    ASSERT_EQ(prompts.Texts().size(), 1);
    EXPECT_NE(prompts.Texts().front(), LoadResString(41007));

    // A slave that fails an upload: 41006, the master's value kept.
    program.motorCodes = {"P0101"};
    Make(GantryFamilyV1());
    CGantryMotorSetting page(*wizard);
    page.BuildRows();
    bench.master.Set(0x0101, 381);
    bench.relay->SetSlavePresent(false);
    prompts.Clear();
    EXPECT_FALSE(page.Upload());
    EXPECT_EQ(prompts.Texts(), QStringList{LoadResString(41006)});
    EXPECT_EQ(page.m_rows.At(0)->nMaster, 381);
    // The failed upload also keeps the copy blocked, though the master's value has arrived.
    EXPECT_FALSE(page.CopyEnabled());
}

TEST_F(GantryStepsTest, UnitRuleOfTheLists)
{
    // Both edits are made on the test's own records, so the unit changed below does not leak into
    // the settings.
    CDBPARAMETER& mode = codes.Edit("P0001");
    CDBPARAMETER& speed = codes.Edit("P0107");
    CGantryParamRows rows;
    rows.Add("P0107", 0, 0);
    CellContext context;
    // A fresh model is built for each variant of the context, so every expectation sees the
    // settings made just before it.
    CGantryParamListModel rotary(rows, &codes, context, {});
    EXPECT_EQ(rotary.CellText(0, CGantryParamListModel::ColUnit), "rpm");
    context.linearMotor = true;
    CGantryParamListModel linear(rows, &codes, context, {});
    EXPECT_EQ(linear.CellText(0, CGantryParamListModel::ColUnit), "mm/s");
    // A unit that names a select parameter: the text of its chosen entry after the first "-".
    CParamMap map;
    mode.m_nInput = 1;
    mode.m_arrSelects = {{0, "0-rpm"}, {1, "1-mm/s"}};
    mode.m_strValue = "1";
    // The record has to be complete before it enters the map: its value "1" picks the entry
    // "1-mm/s", and the part behind the first "-" is the unit.
    map.SetAt("P0001", mode);
    speed.m_strUnit = "P0001";
    context.linearMotor = false;
    context.map = &map;
    CGantryParamListModel named(rows, &codes, context, {});
    EXPECT_EQ(named.CellText(0, CGantryParamListModel::ColUnit), "mm/s");
    // Both values of the row are 0, so the cell keeps the ordinary colour and not the grey of a
    // difference.
    EXPECT_EQ(named.CellBackground(0, CGantryParamListModel::ColMaster), QColor(228, 250, 245));
}

} // namespace

// --- parameter groups and tuning -------------------------------------------------------------

TEST(GantryGroups, LoaderRules)
{
    const QString path = testenv::ScratchDir("gantry_groups") + "/Gantry.ini";
    // Writes the text to the file, loads it and turns the groups into plain names and code lists.
    // The copy is needed because the groups are freed before the lambda returns.
    const auto load = [&](const QByteArray& text) {
        QFile f(path);
        // Opened without the text flag, so the \r\n in the test strings reach the file unchanged
        // on each platform.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        CGroupGantryList groups;
        LoadGantryIni(groups, path);
        std::vector<std::pair<QString, QStringList>> out;
        for (int i = 0; i < groups.GetCount(); ++i) {
            QStringList codes;
            for (int k = 0; k < groups.GetAt(i)->GetCount(); ++k) {
                const GantrySettingParam* p = groups.GetAt(i)->GetAt(k);
                // The 1 in the file only lets a code into its group. The row itself starts
                // unmarked.
                EXPECT_EQ(p->nFlag, 0);
                codes.append(p->strCode);
            }
            out.push_back({groups.GetAt(i)->GetName(), codes});
        }
        FreeGroupGantryList(groups);
        EXPECT_EQ(groups.GetCount(), 0);
        return out;
    };
    using G = std::vector<std::pair<QString, QStringList>>;
    // Groups keep the order of the file while the codes within a group are sorted, so P0101 comes
    // before P0102. P0103, given as 0, is left out.
    EXPECT_EQ(load("[B group]\r\nP0102=1\r\nP0101=1\r\nP0103=0\r\n[A group]\r\nP0700=1\r\n"),
              (G{{"B group", {"P0101", "P0102"}}, {"A group", {"P0700"}}}));
    // Spaces around the key and the value are dropped, but the value must then be exactly 1: "01",
    // "yes" and "abc" do not count. P0600, given first as 0 and then as 1, stays out. The
    // lower-case p0606 keeps its spelling and sorts behind the capitals. A group without codes
    // remains in the list.
    EXPECT_EQ(load("[S]\r\nP0600=0\r\nP0600=1\r\nP0601= 1 \r\nP0602=01\r\nP0603=yes\r\nP0604=abc\r\n"
                   "P0605=\r\np0606=1\r\nP0607 = 1\r\n[Empty]\r\n"),
              (G{{"S", {"P0601", "P0607", "p0606"}}, {"Empty", {}}}));
    QByteArray big = "[Big]\r\n";
    QStringList codes;
    for (int i = 0; i < 4000; ++i) {
        // Five digits with leading zeros make the text order equal to the order of the numbers, so
        // the sorted result can be compared with this list directly. Each line has 10 characters,
        // 40000 in all.
        codes.append(QStringLiteral("Q%1").arg(i, 5, 10, QLatin1Char('0')));
        big += codes.back().toLatin1() + "=1\r\n"; // about 40000 characters
    }
    EXPECT_EQ(load(big), (G{{"Big", codes}}));
    QFile::remove(path);
    CGroupGantryList none;
    // A file that does not exist gives an empty list.
    LoadGantryIni(none, path);
    EXPECT_EQ(none.GetCount(), 0);
}

class GantryTuneTest : public GantryStepsTest
{
protected:
    void SetUp() override
    {
        GantryStepsTest::SetUp();
        // Taken before the tuning page is built, so that a test can compare the size and notice
        // codes added by loading the groups.
        mapSize = GetSysParam().m_ParamMap.GetCount();
        tune = std::make_unique<CGantryTune>(*wizard);
    }
    // The row of a code in the group now shown, or -1. Row numbers change with the group, so they
    // have to be looked up again after ShowGroup.
    int RowOf(const QString& code) const
    {
        for (int i = 0; i < tune->Shown().Count(); ++i)
            if (tune->Shown().At(i)->strCode == code)
                return i;
        return -1;
    }
    // Dereferences the result of Find without a check, so the code must belong to the group being
    // shown.
    GantryMotorParam& Item(const QString& code) { return *tune->Shown().Find(code); }
    int mapSize = 0;
    std::unique_ptr<CGantryTune> tune;
};

TEST_F(GantryTuneTest, GroupsAndCoupledEditing)
{
    // The shipped file; codes never enter the map.
    EXPECT_EQ(tune->ChooserEntries(), (QStringList{"ALL", "增益", "滤波", "龙门同步"}));
    EXPECT_EQ(GetSysParam().m_ParamMap.GetCount(), mapSize);
    tune->ShowGroup(0);
    EXPECT_EQ(tune->Shown().Count(), 12); // P0602 of two groups once
    EXPECT_EQ(tune->Model()->rowCount(), 12);
    const int row = RowOf("P0600");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Item("P0600").nMaster, 400);
    // The raw 400 with one decimal. The edits below also use raw values, so 500 stands for 50.0.
    EXPECT_EQ(tune->Model()->CellText(row, CGantryParamListModel::ColSlave), "40.0");

    const int master = CGantryParamListModel::ColMaster, slave = CGantryParamListModel::ColSlave;
    // While the axes are coupled, an edit of either side is copied to the other: 500 goes from
    // master to slave, and then 420 from slave to master.
    tune->OnListValueUpdate(row, master, 500);
    EXPECT_EQ(Item("P0600").nSlave, 500);
    tune->OnListValueUpdate(row, slave, 420);
    EXPECT_EQ(Item("P0600").nMaster, 420);
    tune->m_bCoupled = false;
    // Uncoupled, the slave takes 450 and the master stays at 420.
    tune->OnListValueUpdate(row, slave, 450);
    EXPECT_EQ(Item("P0600").nMaster, 420);
    EXPECT_EQ(Item("P0600").nSlave, 450);
    tune->OnListValueUpdate(99, master, 1); // beyond the rows: ignored

    // Another group shows the defaults again.
    tune->ShowGroup(1);
    EXPECT_EQ(tune->Shown().Count(), 5);
    EXPECT_EQ(Item("P0600").nMaster, 400);
    EXPECT_EQ(Item("P0600").nSlave, 400);
    // An index of -1 stands for no group and empties the list.
    tune->ShowGroup(-1);
    EXPECT_EQ(tune->Shown().Count(), 0);
}

TEST_F(GantryTuneTest, ReadAndWriteOnlyWhatWasReadOrEdited)
{
    tune->ShowGroup(1);
    tune->SelectAll(true);
    // The two drives hold different values, so a mix-up of the sides would be noticed in the rows
    // and in the write that follows.
    bench.master.Set(0x0600, 555);
    bench.slave.drive.SetRegister(0x0600, 666);
    ASSERT_TRUE(tune->ReadChecked());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x0500=9052"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x0500=9052"}));
    EXPECT_EQ(Item("P0600").nMaster, 555);
    EXPECT_EQ(Item("P0600").nSlave, 666);
    bench.ClearLogs();
    ASSERT_TRUE(tune->WriteChecked(false));
    const Log all = SlaveWrites();
    // The access code and the five rows of the group. After a read all of them may be written, and
    // the slave gets back its own 666.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], "W 0x0500=9052");
    EXPECT_EQ(all[1], "W 0x0600=666");

    // After a group switch only the edited row is written, and only to its side.
    tune->ShowGroup(1);
    // Showing the group again has put the defaults back and dropped what was read. These are not
    // written although the rows are checked, so defaults do not overwrite a drive.
    tune->SelectAll(true);
    tune->m_bCoupled = false;
    tune->OnListValueUpdate(RowOf("P0601"), CGantryParamListModel::ColMaster, 2000);
    bench.ClearLogs();
    ASSERT_TRUE(tune->WriteChecked(true));
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x0500=9052", "W 0x0601=2000"}));
    ASSERT_TRUE(tune->WriteChecked(false));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x0500=9052"}));

    // An unchecked row is neither read nor written; a failed slave write is listed.
    tune->m_bCoupled = true;
    // With coupling on, the edit counts for both axes, which gives the slave a pending value for
    // the failing write below.
    tune->OnListValueUpdate(RowOf("P0602"), CGantryParamListModel::ColMaster, 300);
    tune->ToggleChecked(RowOf("P0601"));
    bench.relay->SetSlavePresent(false);
    prompts.Clear();
    EXPECT_FALSE(tune->WriteChecked(false));
    ASSERT_EQ(prompts.Texts().size(), 1);
    EXPECT_TRUE(prompts.Texts()[0].contains("P0602"));
    EXPECT_FALSE(prompts.Texts()[0].contains("P0601"));
    prompts.Clear();
    EXPECT_FALSE(tune->ReadChecked());
    ASSERT_EQ(prompts.Texts().size(), 1); // the master answered; the slave's five are listed
    EXPECT_TRUE(prompts.Texts()[0].contains("(4)"));
}

TEST_F(GantryTuneTest, ResponseLevel)
{
    tune->m_nLevel = 40;
    // The level stays within 0 to 40: at either end a further step returns the same value and does
    // not wrap.
    EXPECT_EQ(tune->LevelUp(), 40);
    tune->m_nLevel = 0;
    EXPECT_EQ(tune->LevelDown(), 0);
    EXPECT_EQ(tune->LevelUp(), 1);
    bench.ClearLogs();
    ASSERT_TRUE(tune->SetLevel(25));
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x1A01=25"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x1A01=25"}));
    EXPECT_EQ(prompts.Texts().back(), LoadResString(38217));
    // Out of range: nothing written.
    bench.ClearLogs();
    EXPECT_FALSE(tune->SetLevel(41));
    EXPECT_FALSE(tune->SetLevel(-1));
    EXPECT_TRUE(bench.master.Requests().empty());
    // A failing master write leaves the slave untouched.
    bench.master.FailWrite(0x1A01);
    EXPECT_FALSE(tune->SetLevel(12));
    EXPECT_TRUE(SlaveWrites().empty());
    // The slave still has the 25 of the earlier successful call, which shows that the master is
    // written first and that its failure stops the sequence.
    EXPECT_EQ(bench.slave.drive.GetRegister(0x1A01), uint16_t(25));
    EXPECT_EQ(prompts.Texts().back(), LoadResString(38216));
}

TEST_F(GantryTuneTest, SyncGains)
{
    bench.master.Set(0x2222, 150); // P2234
    bench.master.Set(0x2223, 75);  // P2235
    ASSERT_TRUE(tune->ReadGains());
    // The registers hold hundredths: 150 reads as 1.5 and 75 as 0.75.
    EXPECT_DOUBLE_EQ(tune->m_dGain, 1.5);
    EXPECT_DOUBLE_EQ(tune->m_dDifferentiation, 0.75);
    EXPECT_TRUE(bench.slave.drive.Requests().empty()); // the slave is not read
    ASSERT_TRUE(tune->WriteGains(2.5, 0.3));
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x2222=250", "W 0x2223=30"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x2222=250", "W 0x2223=30"}));
    bench.ClearLogs();
    // 655.36 would be 65536 in hundredths, one more than a 16-bit register can hold. Both refusals
    // happen before the first request, and 655.35 is still accepted.
    EXPECT_FALSE(tune->WriteGains(655.36, 0));
    EXPECT_FALSE(tune->WriteGains(1, -0.01));
    EXPECT_TRUE(bench.master.Requests().empty());
    EXPECT_TRUE(tune->WriteGains(655.35, 0));

    bench.master.FailRead(0x2223);
    prompts.Clear();
    EXPECT_FALSE(tune->ReadGains());
    EXPECT_EQ(prompts.Texts(), QStringList{LoadResString(41029)});
    bench.relay->SetSlavePresent(false);
    prompts.Clear();
    EXPECT_FALSE(tune->WriteGains(1, 1));
    EXPECT_EQ(prompts.Texts(), QStringList{"与从站通信失败"});
}

// --- inertia -----------------------------------------------------------------------------------

class GantryInertiaTest : public GantryStepsTest
{
protected:
    // Hides the Make of the base class and does not override it. The base SetUp therefore runs its
    // own version, and SetUp here has to call this one afterwards to create the inertia page.
    void Make(const GantryFamily& family)
    {
        GantryStepsTest::Make(family);
        MotionEnv env = wizard->Axes().MasterEnv();
        // The page works with the master's environment, but its messages go to posts and not to a
        // window.
        env.post = [this](UINT msg, WPARAM w, LPARAM) {
            std::lock_guard g(m_postsMutex);
            posts.push_back({msg, w});
        };
        inertia = std::make_unique<CGantryInertia>(*wizard, env, [this] { ++identifyCalls; });
        for (UINT a : {0x3031u, 0x060Au, 0x2217u, 0x1A05u, 0x1A06u, 0x1A07u, 0x200Au})
            bench.master.Set(a, 0);
        bench.ClearLogs();
    }
    void SetUp() override
    {
        GantryStepsTest::SetUp();
        Make(GantryFamilyV1());
    }
    // Ends the page and its worker before m_postsMutex and posts, which are declared after it, are
    // destroyed.
    void TearDown() override { inertia.reset(); }
    // Waits until the master received `value` in 0x200A after request `from`; its index.
    size_t WaitForWord(UINT value, size_t from)
    {
        // Polls without a time limit. The returned index serves as the start of the next search,
        // so words sent before a button event are not mistaken for its effect.
        for (;;) {
            const auto requests = bench.master.Requests();
            for (size_t i = from; i < requests.size(); ++i)
                if (requests[i].IsWrite() && requests[i].address == 0x200A && requests[i].Value() == value)
                    return i;
            std::this_thread::yield();
        }
    }
    std::unique_ptr<CGantryInertia> inertia;
    std::mutex m_postsMutex;
    std::vector<std::pair<UINT, WPARAM>> posts;
    int identifyCalls = 0;
};

TEST_F(GantryInertiaTest, LimitsAndRatioValues)
{
    // The limits are inclusive: speed from 100 to 1000 and acceleration time from 20 to 800. Each
    // refused case breaks one of them by a single unit.
    const struct
    {
        long long speed, acc;
        bool ok;
    } cases[] = {{100, 20, true},    {1000, 800, true}, {99, 125, false},
                 {1001, 125, false}, {400, 19, false},  {400, 801, false}};
    for (const auto& c : cases) {
        inertia->m_nMaxSpeed = c.speed;
        inertia->m_nAccTime = c.acc;
        EXPECT_EQ(inertia->ValidateParams() != FALSE, c.ok) << c.speed << " " << c.acc;
    }
    // The ratio is first rounded to hundredths and then halved, dropping the remainder: 3.57 gives
    // 357, and half of that is 178. 0.29 and 0.58 fall just below 29 and 58 when multiplied by
    // 100, so cutting them off would yield 28 in both cases.
    EXPECT_EQ(CGantryInertia::RatioRaw(3.57, true), 178u);
    EXPECT_EQ(CGantryInertia::RatioRaw(3.57, false), 357u);
    EXPECT_EQ(CGantryInertia::RatioRaw(0.29, false), 29u);
    EXPECT_EQ(CGantryInertia::RatioRaw(0.58, true), 29u);
}

TEST_F(GantryInertiaTest, DownloadToBothAxes)
{
    // V1: halved only with gantry sync on.
    inertia->SetInertiaRatio(3.57);
    ASSERT_TRUE(inertia->Download());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x060A=357"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x060A=357"}));
    // With this register at 1 the same ratio goes out as 178 and no longer as 357. It is looked up
    // at each download, as no new page is built in between.
    bench.master.Set(0x2217, 1);
    bench.ClearLogs();
    ASSERT_TRUE(inertia->Download());
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x060A=178"}));
    EXPECT_EQ(prompts.Texts().back(), LoadResString(6279));
    // Older: always halved; a failed master write leaves the slave alone.
    Make(GantryFamilyOld());
    // Make has set 0x2217 back to 0, so the halving of 0.58 to 29 does not come from gantry sync
    // this time but from the family.
    inertia->SetInertiaRatio(0.58);
    ASSERT_TRUE(inertia->Download());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x060A=29"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x060A=29"}));
    bench.ClearLogs();
    bench.master.FailWrite(0x060A);
    EXPECT_FALSE(inertia->Download());
    EXPECT_TRUE(SlaveWrites().empty());
    EXPECT_EQ(prompts.Texts().back(), QStringLiteral("惯量比更新失败！"));
}

TEST_F(GantryInertiaTest, EnableJogAndDestroy)
{
    inertia->m_nMaxSpeed = 400;
    inertia->m_nAccTime = 125;
    bench.master.Set(0x3031, 357);
    ASSERT_TRUE(inertia->Enable());
    Log first = MasterWritesBut(0x093B, 0x093E); // the worker may have written already
    ASSERT_GE(first.size(), 3u);
    // Cut to the three writes made before the worker begins; how many of its command words follow
    // depends on timing.
    first.resize(3);
    EXPECT_EQ(first, (Log{"W 0x1A05=2", "W 0x1A06=400", "W 0x1A07=125"}));
    size_t at = WaitForWord(0x01, 0);
    inertia->OnJogButton(CInertiaIdentify::kForwardButton, 0x0201);
    at = WaitForWord(0x11, at);
    // The release brings the word back from 0x11 to 0x01. Waiting for this second 0x01 ensures
    // that the worker has made another cycle before the ratio is checked: 357 in 0x3031 reads as
    // 3.57.
    inertia->OnJogButton(CInertiaIdentify::kForwardButton, 0x0202);
    at = WaitForWord(0x01, at); // the cycle after the release
    EXPECT_DOUBLE_EQ(inertia->InertiaRatio(), 3.57);
    {
        std::lock_guard g(bench.m_sleepMutex);
        ASSERT_FALSE(bench.sleeps.empty());
        EXPECT_EQ(bench.sleeps.front().second, 300); // before the first command word
    }
    inertia->Destroy();
    // Destroy has ended the worker, so the last request is final and must be the stop word.
    const auto requests = bench.master.Requests();
    ASSERT_TRUE(requests.back().IsWrite());
    EXPECT_EQ(requests.back().address, 0x200Au);
    EXPECT_EQ(requests.back().Value(), 0x41);
    EXPECT_TRUE(SlaveWrites().empty());

    // Missing poles on the master send the user to the identification step; nothing is written.
    bench.master.Set(0x3044, 0);
    bench.ClearLogs();
    EXPECT_FALSE(inertia->Enable());
    EXPECT_EQ(identifyCalls, 1);
    EXPECT_TRUE(MasterWritesBut(0x093B, 0x093E).empty());
}

// --- identification ----------------------------------------------------------------------------

class GantryIdentifyTest : public GantryStepsTest
{
protected:
    void SetUp() override
    {
        GantryStepsTest::SetUp();
        id = std::make_unique<CGantryIdentify>(*wizard, [this](UINT msg, WPARAM w, LPARAM) {
            std::lock_guard g(m_postsMutex);
            posts.push_back({msg, w});
        });
        // The same registers are cleared on both drives, because the tests choose one axis or the
        // other and an old value could look like an end or a result.
        for (uint16_t a : {0x1E00, 0x1E02, 0x3045, 0x0115, 0x2004, 0x200B})
            bench.slave.drive.SetRegister(a, 0);
        for (UINT a : {0x1E00u, 0x1E02u, 0x3045u, 0x0115u, 0x2004u, 0x200Bu})
            bench.master.Set(a, 0);
        bench.ClearLogs();
    }
    void TearDown() override { id.reset(); }
    // Waits for the worker's end message and returns its result. It looks at the first message
    // stored, so a second run within one test needs posts cleared beforehand.
    int WaitForEnd()
    {
        for (;;) {
            {
                std::lock_guard g(m_postsMutex);
                if (!posts.empty())
                    return static_cast<int>(posts.front().second);
            }
            std::this_thread::yield();
        }
    }
    std::unique_ptr<CGantryIdentify> id;
    std::mutex m_postsMutex;
    std::vector<std::pair<UINT, WPARAM>> posts;
};

TEST_F(GantryIdentifyTest, SlavePhaseSequenceThroughTheRelay)
{
    id->SelectAxis(false);
    ASSERT_TRUE(id->StartPhase());
    EXPECT_TRUE(id->IsRunning());
    // The access code alone goes to the master; the rest to the slave.
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x0500=9052"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x1E02=1", "W 0x3045=1"}));
    // The drive wants the sequence reversed: bit 4 toggled, 500 ms, ready, restart.
    bench.slave.drive.SetRegister(0x3045, 2);
    bench.slave.drive.SetRegister(0x0115, 0x0003);
    // Cleared last on purpose: 0x1E02 = 0 tells the worker that the drive has finished, after
    // which it looks at 0x3045 and 0x0115. Cleared earlier, it could let the worker read values
    // that are not yet in place.
    bench.slave.drive.SetRegister(0x1E02, 0);
    EXPECT_EQ(WaitForEnd(), 0);
    id->OnResult(0);
    EXPECT_FALSE(id->IsRunning());
    // 0x0115 held 3, and toggling bit 4 adds 16, hence 19. The access code precedes this write,
    // the restart follows it, and 0x1E02 = 0 closes the sequence.
    EXPECT_EQ(SlaveWrites(),
              (Log{"W 0x1E02=1", "W 0x3045=1", "W 0x0500=9052", "W 0x0115=19", "W 0x2004=1", "W 0x1E02=0"}));
    EXPECT_EQ(prompts.Texts().back(), LoadResString(41027));
    std::lock_guard g(bench.m_sleepMutex);
    EXPECT_EQ(std::count_if(bench.sleeps.begin(), bench.sleeps.end(),
                            [](const auto& s) { return s.second == 500; }),
              1);
}

TEST_F(GantryIdentifyTest, PhaseEnds)
{
    // 0x3045 still 1 at the end: only reset.
    ASSERT_TRUE(id->StartPhase());
    bench.master.Set(0x1E02, 0);
    EXPECT_EQ(WaitForEnd(), 0);
    id->OnResult(0);
    // With 0x3045 still at 1 there is nothing to correct: neither 0x0115 nor the restart 0x2004 is
    // written, and both start registers go back to 0.
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E),
              (Log{"W 0x0500=9052", "W 0x1E02=1", "W 0x3045=1", "W 0x3045=0", "W 0x1E02=0"}));

    // A drive that never reports ready after the correction: the bounded wait's message.
    posts.clear();
    id->SelectAxis(false);
    // The slave is not ready now, so the wait after the correction runs into its limit.
    bench.slave.drive.SetRegister(0x303D, 0);
    ASSERT_TRUE(id->StartPhase());
    bench.slave.drive.SetRegister(0x3045, 0);
    bench.slave.drive.SetRegister(0x1E02, 0);
    EXPECT_EQ(WaitForEnd(), 3);
    prompts.Clear();
    id->OnResult(3);
    ASSERT_EQ(prompts.Texts().size(), 1);
    EXPECT_TRUE(prompts.Texts()[0].contains("10"));
    // No restart is sent after the time-out.
    EXPECT_EQ(bench.slave.drive.GetRegister(0x2004), uint16_t(0));
    EXPECT_EQ(bench.slave.drive.GetRegister(0x1E02), uint16_t(0));
}

TEST_F(GantryIdentifyTest, PoleIdentification)
{
    id->Open();
    ASSERT_FALSE(id->m_methods.isEmpty());
    // No method chosen: P1E00 is not written.
    id->m_nMethod = -1;
    id->SelectAxis(false);
    ASSERT_TRUE(id->StartPole());
    EXPECT_TRUE(id->Animating());
    EXPECT_EQ(MasterWritesBut(0x093B, 0x093E), (Log{"W 0x0500=9052"}));
    EXPECT_EQ(SlaveWrites(), (Log{"W 0x200B=1"}));
    // The drive reports the end of the pole identification by clearing 0x200B itself, which the
    // test does here in its place.
    bench.slave.drive.SetRegister(0x200B, 0);
    EXPECT_EQ(WaitForEnd(), 0);
    id->OnResult(0);
    EXPECT_FALSE(id->Animating());
    EXPECT_EQ(prompts.Texts().back(), LoadResString(41027));

    // A method chosen goes to the axis first; a fault mid-run ends it with 6283.
    posts.clear();
    bench.ClearLogs();
    // The last entry of the list, whatever its length, so the test does not depend on particular
    // methods. Its value goes to 0x1E00 before the start, and two writes are expected in place of
    // one.
    id->m_nMethod = static_cast<int>(id->m_methods.size()) - 1;
    ASSERT_TRUE(id->StartPole());
    const Log writes = SlaveWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].rfind("W 0x1E00=", 0), 0u);
    // The fault is set on the slave, the chosen axis. Here the worker watches the axis it
    // identifies, while the run-direction test watches the master even when the slave turns.
    bench.slave.drive.SetRegister(0x2028, 0x3000);
    EXPECT_EQ(WaitForEnd(), 1);
    id->OnResult(1);
    EXPECT_EQ(prompts.Texts().back(), LoadResString(6283));
}

// --- V1 homing -----------------------------------------------------------------------------------

TEST_F(GantryStepsTest, V1HomingWritesBothAxes)
{
    for (UINT a : {0x3000u, 0x3001u, 0x3008u, 0x302Du, 0x302Eu, 0x132Eu, 0x132Fu, 0x1330u, 0x1331u})
        bench.master.Set(a, 0);
    sim::HomingResponder::Attach(bench.slave.drive);
    // Negative methods are stored in 16-bit two's complement: 0xFFFD is 65533 = 65536 - 3.
    bench.master.Set(0x132D, 0xFFFD); // -3
    bench.master.Set(0x132E, 100);
    bench.slave.drive.SetRegister32(0x223D, static_cast<uint32_t>(-12));
    bench.ClearLogs();
    CGantryHoming homing(GantryHomingKindV1(), wizard->Axes(), {}, {});
    homing.OnInitDialog();
    EXPECT_EQ(homing.m_mode.texts.size(), 40);
    EXPECT_EQ(homing.m_mode.Selected(), "-3");
    EXPECT_EQ(homing.m_slaveMode.Selected(), "-5");
    // 0x223D on the slave is read as a signed 32-bit value, so the offset comes back as -12 and
    // not as a huge positive number.
    EXPECT_EQ(homing.m_nGantryOffset, -12);

    // Bounds: 655.35 s and +-2^30 pass, one beyond is refused.
    const struct
    {
        // The search time is kept in hundredths of a second in 16 bits, which makes 655.35 the
        // last value that fits. Unlike a negative time, 0.0 is accepted.
        double search;
        std::int64_t offset;
        bool ok;
    } cases[] = {{655.35, 1073741824, true}, {0.0, -1073741824, true}, {655.36, 0, false},
                 {-0.01, 0, false},          {1.0, 1073741825, false}, {1.0, -1073741825, false}};
    for (const auto& c : cases) {
        homing.m_dSearchTime = c.search;
        homing.m_nOffset = c.offset;
        EXPECT_EQ(homing.ValidateHomingParams() != FALSE, c.ok) << c.search << " " << c.offset;
    }
    homing.m_dSearchTime = 655.35;
    homing.m_nOffset = -2;
    homing.m_nGantryOffset = 300;
    homing.m_slaveMode.sel = 1; // -4
    bench.ClearLogs();
    ASSERT_TRUE(homing.WriteHomingParams());
    const Log master = MasterWritesBut(0x093B, 0x093E);
    // The writes checked by index come first; more may follow them, so the sizes are lower bounds.
    ASSERT_GE(master.size(), 6u);
    EXPECT_EQ(master[0], "W 0x132D=65533");
    EXPECT_EQ(master[1], "W 0x132E=100");
    EXPECT_EQ(master[5], "W 0x1331=65535");
    const Log slave = SlaveWrites();
    ASSERT_GE(slave.size(), 7u);
    // The slave gets its own method, -4 as 65532, while the value 100 read from the master's
    // 0x132E goes to both axes.
    EXPECT_EQ(slave[0], "W 0x132D=65532");
    EXPECT_EQ(slave[1], "W 0x132E=100");
    // The gantry offset of 300 = 0x012C goes to the slave, low word first. It comes before the
    // search time, which therefore stands at index 6 here and at index 5 on the master.
    EXPECT_EQ(slave[5], "W 0x223D=0x012C,0x0000");
    EXPECT_EQ(slave[6], "W 0x1331=65535");
}
