// The scope view's capture parameters and continuous set-up against a simulated EtherCAT slave
// (Tessvane's link over the in-process segment, its SDO log read back as register accesses), and
// the frame queue, the time-division list and the locked controls.
#include "scope/tessvane/NewScopeViewModel.h"

#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/FakeDriveLink.h"
#include "tests/support/TestEnv.h"

#include "tests/scope/tessvane/ScopeSlave.h"
#include "tests/scope/tessvane/ScopeTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace tessvane;
using tvscopetest::Access;
using tvscopetest::Entry;

namespace {
// Each test sets the view model's public fields, calls one or more of its steps, and compares the
// returned parameters, the messages shown and the register accesses the slave logged. ScopeLine
// supplies the slave, the open link, the channel table and the prompt handler, which the model
// reaches through callbacks. The other tests use a bare model, or two fake drives to see which one
// is addressed. Values kept in the model and in ScopeProgramState carry over between the steps of
// a test, so their order matters.
const QString kDesc = QStringLiteral("sim0 (simulated)");

// One slave with the link open on it and a model wired to both. state is declared before model
// because the model is built from it, and the callbacks read the fixture's members at call time,
// so a test can change connected at any point.
struct ScopeLine : ::testing::Test
{
    ScopeLine() : line(1)
    {
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        // All scope registers start at 0; the two set afterwards give a 16 kHz time base and bit 2
        // of the feature register, which layout 5 needs.
        for (UINT reg = 0x3107; reg <= 0x311A; ++reg)
            SetRegister(reg, 0);
        SetRegister(kRegScopeFrequency, 16000);
        SetRegister(kovalin::kScopeRegFeature, 0x0004);
        master = std::make_unique<CECATMaster>(kDesc);
        EXPECT_TRUE(master->Open());
        // Drops whatever opening the link sent, so that the log holds only the model's own
        // accesses.
        slave().ClearRequests();

        model.m_drive = {
            [this] { return master.get(); }, [] { return BYTE(1); }, [this] { return connected; }, {}};
        // Name, address, sign and scale. The tests find these addresses again in the packed
        // channel registers, for example 134 for Speed in a high byte.
        model.m_ChannelTable = {Entry("NULL", 0),
                                Entry("DI", 1),
                                Entry("DO", 2),
                                Entry("Position", 130, 1),
                                Entry("Speed", 134, 1, 0.1),
                                Entry("Torque", 139, 1, 0.1)};
        // A word that is not in the channel table; the tests select it by name and expect its
        // address 3.
        model.m_MonitoredWords = {CHBit{3, QStringLiteral("Control word"), {}}};
        // Stands in for the bit selection dialog: it records which word was asked for (true for
        // DI) and with which mask, and hands the same mask back.
        model.m_collectSelection = [this](bool di, int mask) {
            collected.push_back({di, mask});
            return ScopeBitSelection{DWORD(mask), {}, {}};
        };
        model.m_controls.focusInterval = [this] { ++focused; };
        platform::SetLanguageTextFile(testenv::BinDir() +
                                      QStringLiteral("/tessvane/RoruZiza/english_US.ini"));
        // Records each prompt and gives it the default answer, so no test waits for a user. The
        // handler captures this, so the destructor has to put the previous one back.
        previous = platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            messages.push_back(r.text);
            captions.push_back(r.caption);
            return platform::DefaultAnswer(r);
        });
    }
    ~ScopeLine() override
    {
        platform::SetPromptHandler(previous);
        platform::SetLanguageTextFile(QString());
        master.reset();
        ecat::SetSimulatedAdapters({});
    }
    sim::EcatSlave& slave() { return line.segment.Slave(1); }
    void SetRegister(UINT reg, uint16_t value)
    {
        // Register 0x310A becomes object 0x2031, subindex 0x0B; Accesses() turns the pair back
        // into the register number.
        slave().SetObject16(RegisterIndex(reg), RegisterSubindex(reg), value);
    }
    std::vector<Access> Accesses() { return tvscopetest::Accesses(slave()); }
    // Chooses what a user would set in the view. All four names are stored even when the layout
    // carries fewer, which is how the tests see that the surplus ones are left out.
    void Select(int layout, std::array<const char*, 4> names, UINT interval = 5)
    {
        model.m_nLayout = layout;
        model.m_nInterval = interval;
        for (int k = 0; k < 4; ++k)
            model.m_strChannel[k] = QString::fromUtf8(names[size_t(k)]);
    }

    ecattest::InProcessLine line;
    std::unique_ptr<CECATMaster> master;
    bool connected = true;
    ScopeProgramState state;
    CNewScopeViewModel model{state};
    std::vector<std::pair<bool, int>> collected;
    int focused = 0;
    QStringList messages, captions;
    platform::PromptHandler previous;
};
} // namespace

TEST_F(ScopeLine, CaptureParamsCarryOnlyTheLayoutsSlots)
{
    // The six trigger values turn up unchanged and in this order as entries 4 to 9 of the sampling
    // record, including the negative and the 17-bit one.
    state.trigger = {0x0301, -5, 0x0402, 70000, 2, 300};
    Select(3, {"Position", "Speed", "Torque", "DO"}, 7);
    ScopeCaptureParams params;
    ScopeSamplingRecord record{};
    double period = 0;
    ASSERT_TRUE(model.PrepareCapture(params, period, record));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(params.nType, 3);
    EXPECT_EQ(params.channels[0].nAddress, 130);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(params.channels[k].nAddress, 0) << k;
        EXPECT_EQ(params.channels[k].strName, "NULL") << k;
    }
    // Entries 2 and 3 pack two addresses each. Position alone gives 130 * 256 + 0 = 33280 and CH3
    // with CH4 gives 0, although Speed, Torque and DO were selected.
    EXPECT_EQ(record, (ScopeSamplingRecord{3, 7, 130 * 256, 0, 0x0301, -5, 0x0402, 70000, 2, 300, 1}));
    // 16 kHz: 0.0625 ms a base period.
    EXPECT_DOUBLE_EQ(model.m_dBasePeriod, 0.0625);
    EXPECT_EQ(model.m_strTimeBase, "*62.5us");
    // An interval of 7 base periods is 7 * 0.0625 = 0.4375 ms between samples.
    EXPECT_DOUBLE_EQ(period, 7 * 0.0625);
    // The value is 0 because a read request carries no data, not because the register holds 0. The
    // list also shows that preparing a capture writes nothing to the drive.
    EXPECT_EQ(Accesses(), (std::vector<Access>{{kRegScopeFrequency, false, 0}}));

    // Layout 0 with the DI word in CH3 and a monitored word in CH4.
    Select(0, {"Speed", "Position", "DI", "Control word"});
    ASSERT_TRUE(model.PrepareCapture(params, period, record));
    // Speed and Position pack to 134 * 256 + 130 = 34434, and DI with the monitored word to 1 *
    // 256 + 3 = 259.
    EXPECT_EQ(record[2], (134 << 8) | 130);
    EXPECT_EQ(record[3], (1 << 8) | 3);
    EXPECT_EQ(params.channels[3].nAddress, 3);
    // A monitored word brings only its address; the name stays empty and the scale 0, since no
    // channel-table entry stands behind it.
    EXPECT_TRUE(params.channels[3].strName.isEmpty());
    EXPECT_EQ(params.channels[3].dScale, 0);
    // No mask saved for the DI word: an empty selection.
    EXPECT_EQ(collected, (std::vector<std::pair<bool, int>>{{true, 0}}));
    EXPECT_EQ(state.diSelection.mask, 0u);
    // The masks are keyed by address, 2 for DO and 1 for DI, and are given here in the opposite
    // order to the channels.
    state.savedMasks = {{2, 0x0003}, {1, 0x0005}};
    Select(0, {"Speed", "Position", "DI", "DO"});
    ASSERT_TRUE(model.PrepareCapture(params, period, record));
    // The DO word in CH4 is asked for after the DI word in CH3, so the last call recorded is the
    // DO one.
    EXPECT_EQ(collected.back(), (std::pair<bool, int>{false, 3}));
    EXPECT_EQ(state.diSelection.mask, 5u);
    QStringList names;
    QList<COLORREF> colors;
    int mask = 0;
    // FALSE picks the DO selection, whose mask is 3; the DI mask would be 5.
    model.CopyBitSelection(colors, names, FALSE, mask);
    EXPECT_EQ(mask, 3);
}

TEST_F(ScopeLine, CaptureRefusals)
{
    ScopeCaptureParams params;
    ScopeSamplingRecord record{};
    double period = 0;
    // Not connected: refused before any drive traffic.
    connected = false;
    Select(0, {"Position", "Speed", "Torque", "DO"});
    EXPECT_FALSE(model.PrepareCapture(params, period, record));
    // Comparing the whole list shows that the refusal gives exactly one message.
    EXPECT_EQ(messages, QStringList{platform::GetLangString("IDS_NewScopeView_46")});
    EXPECT_EQ(captions.back(), "Oscilloscope");
    EXPECT_TRUE(Accesses().empty());
    connected = true;

    // Interval 0, and one 0x310B cannot hold: refused after only the time-base read, the interval
    // edit focused.
    for (UINT interval : {0u, 65536u}) {
        // Both rounds use the same slave, so the log is emptied to see the accesses of this round
        // alone.
        slave().ClearRequests();
        Select(0, {"Position", "Speed", "Torque", "DO"}, interval);
        EXPECT_FALSE(model.PrepareCapture(params, period, record));
        EXPECT_EQ(messages.back(), platform::GetLangString("IDS_NewScopeView_48"));
        EXPECT_EQ(Accesses(), (std::vector<Access>{{kRegScopeFrequency, false, 0}}));
    }
    // Each refused interval focused the edit once.
    EXPECT_EQ(focused, 2);
    // 65535 is the largest value a 16-bit register holds, so it is still accepted where 65536 was
    // not.
    Select(0, {"Position", "Speed", "Torque", "DO"}, 65535);
    EXPECT_TRUE(model.PrepareCapture(params, period, record));
    EXPECT_EQ(record[1], 65535);

    // Layout 5 needs bit 2 of 0x303C.
    struct Case
    {
        uint16_t capability;
        bool accepted;
    };
    // 0x0003 has the two lower bits set and 0xFFFB has every bit but bit 2, so neither a non-zero
    // value nor a high one is enough.
    for (const Case& c : {Case{0x0003, false}, Case{0x0004, true}, Case{0xFFFB, false}}) {
        SetRegister(kovalin::kScopeRegFeature, c.capability);
        Select(5, {"Position", "Speed", "Torque", "DO"});
        EXPECT_EQ(model.PrepareCapture(params, period, record), BOOL(c.accepted)) << c.capability;
        if (c.accepted)
            EXPECT_EQ(record[0], 10);
        else
            EXPECT_EQ(messages.back(), platform::GetLangString("IDS_NewScopeView_118"));
    }
    // A failed read counts as no support.
    slave().AbortObject(RegisterIndex(kovalin::kScopeRegFeature), RegisterSubindex(kovalin::kScopeRegFeature),
                        0x06020000);
    EXPECT_FALSE(model.SupportsFourWideChannels());

    // A name found nowhere abandons the capture and leaves the parameters as they were.
    params.channels[0].nAddress = 77;
    Select(0, {"Position", "Gone", "Torque", "DO"});
    const qsizetype shown = messages.size();
    EXPECT_FALSE(model.PrepareCapture(params, period, record));
    EXPECT_EQ(params.channels[0].nAddress, 77);
    // Unlike the refusals above, an unknown name ends the capture without a message.
    EXPECT_EQ(messages.size(), shown);
    // CH1 and CH2 take no monitored word.
    Select(0, {"Control word", "Speed", "Torque", "DO"});
    // The same word was accepted in CH4 in the test before; here it stands in CH1, and the other
    // three names are valid, so it alone causes the refusal.
    EXPECT_FALSE(model.BuildCaptureParams(model.LayoutChannelNames(), params));
}

TEST_F(ScopeLine, ContinuousParamsAndStart)
{
    Select(1, {"Speed", "Position", "Control word", "DO"}, 60);
    ScopeCaptureParams params;
    ASSERT_TRUE(model.BuildContinuousParams(params));
    EXPECT_EQ(params.nType, 6);
    EXPECT_EQ(params.channels[1].nAddress, 0) << "layout 1 carries no CH2";
    EXPECT_EQ(params.channels[2].nAddress, 3);
    // Unlike PrepareCapture, which asks for a selection when a DI or DO word is carried, this call
    // has DO in CH4 and asks for none.
    EXPECT_TRUE(collected.empty()) << "the bit selections are left alone";
    ASSERT_TRUE(model.StartContinuousUpload(params));
    // The start register comes last, after the code, the interval and both channel registers. CH2
    // is not carried, so its low byte is 0: 134 << 8 = 34304; the second pair is 3 * 256 + 2 =
    // 770.
    EXPECT_EQ(Accesses(), (std::vector<Access>{{kRegScopeCode, true, 6},
                                               {kRegScopeInterval, true, 60},
                                               {kRegScopeCh12, true, 134 << 8},
                                               {kRegScopeCh34, true, (3 << 8) | 2},
                                               {kRegScopeStart, true, 1}}));
    Select(5, {"Speed", "Position", "Torque", "DO"}, 60);
    ASSERT_TRUE(model.BuildContinuousParams(params));
    // Layout 5 gives code 10 for a capture and 11 for a continuous upload.
    EXPECT_EQ(params.nType, 11);

    // A failed write of 0x310C stops after two writes; the message carries the link's error (0).
    slave().ClearRequests();
    slave().AbortObject(RegisterIndex(kRegScopeCh12), RegisterSubindex(kRegScopeCh12), 0x08000021);
    EXPECT_FALSE(model.StartContinuousUpload(params));
    const std::vector<Access> log = Accesses();
    ASSERT_EQ(log.size(), 3u); // two writes and the refused one
    EXPECT_EQ(log[1], (Access{kRegScopeInterval, true, 60}));
    // The refused request is logged as well, and nothing follows it: neither CH3/CH4 nor the start
    // is written after a failure.
    EXPECT_EQ(log[2].reg, kRegScopeCh12);
    EXPECT_EQ(messages.back(), platform::FormatText(platform::GetLangString("IDS_NewScopeView_112"), {"0"}));
    EXPECT_TRUE(messages.back().contains("(error 0)"));
    EXPECT_EQ(captions.back(), platform::GetLangString("IDS_NewScopeView_113"));

    // The start itself failing has its own message.
    slave().AbortObject(RegisterIndex(kRegScopeCh12), RegisterSubindex(kRegScopeCh12), 0);
    slave().AbortObject(RegisterIndex(kRegScopeStart), RegisterSubindex(kRegScopeStart), 0x08000021);
    EXPECT_FALSE(model.StartContinuousUpload(params));
    EXPECT_EQ(messages.back(), platform::FormatText(platform::GetLangString("IDS_NewScopeView_114"), {"0"}));
    // An interval 0x310B cannot hold: nothing written.
    slave().ClearRequests();
    model.m_nInterval = 70000;
    EXPECT_FALSE(model.StartContinuousUpload(params));
    EXPECT_EQ(messages.back(), platform::GetLangString("IDS_NewScopeView_48"));
    // The interval is checked before the first write, so the drive is not left half set up.
    EXPECT_TRUE(Accesses().empty());
    // Back to a valid interval, so that the next refusal can come only from the missing link.
    model.m_nInterval = 60;
    // No link at all.
    model.m_drive.link = [] { return static_cast<CInterfaceModbusRtu*>(nullptr); };
    EXPECT_FALSE(model.StartContinuousUpload(params));
}

// Slave numbers start at 1, so BYTE(2) means second. The two drives share one line, and any access
// with a wrong number would show up in the log of first.
TEST(TvScopeView, TheSelectedSlaveAloneIsAsked)
{
    // Two drives on the line; the view works with the second.
    testsupport::FakeDriveLink first, second;
    for (testsupport::FakeDriveLink* d : {&first, &second}) {
        d->SeedScopeRegisters();
        d->MapOnWrite(true);
    }
    // 4000 Hz is a base period of 0.25 ms, which makes the period below 61 * 0.25 = 15.25 ms.
    second.Set(kRegScopeFrequency, 4000);
    testsupport::FakeSlaveLine line({&first, &second});
    ScopeProgramState state;
    CNewScopeViewModel model(state);
    model.m_drive = {[&line] { return &line; }, [] { return BYTE(2); }, [] { return true; }, {}};
    model.m_ChannelTable = {Entry("NULL", 0), Entry("DI", 1), Entry("DO", 2), Entry("Position", 130)};
    model.m_nLayout = 5;
    model.m_nInterval = 61;
    for (QString& name : model.m_strChannel)
        name = QStringLiteral("Position");
    ScopeCaptureParams params;
    ScopeSamplingRecord record{};
    double period = 0;
    ASSERT_TRUE(model.PrepareCapture(params, period, record));
    EXPECT_DOUBLE_EQ(period, 61 * 0.25);
    ASSERT_TRUE(model.BuildContinuousParams(params));
    ASSERT_TRUE(model.StartContinuousUpload(params));
    EXPECT_EQ(first.ReadCount(), 0);
    EXPECT_TRUE(first.Log().empty());
    // The feature register is read because layout 5 is selected. Building and starting the
    // continuous upload add no further reads.
    EXPECT_EQ(second.ReadAddresses(), (std::vector<UINT>{kRegScopeFrequency, kovalin::kScopeRegFeature}));
    EXPECT_EQ(second.Log(), (std::vector<testsupport::FakeDriveLink::Write>{{kRegScopeCode, 11},
                                                                            {kRegScopeInterval, 61},
                                                                            {kRegScopeCh12, 130 << 8 | 130},
                                                                            {kRegScopeCh34, 130 << 8 | 130},
                                                                            {kRegScopeStart, 1}}));
    for (const auto& call : line.Calls())
        EXPECT_EQ(call.slave, 2);
}

// The two 137-byte frames are filled with different bytes, so their order can be told after the
// take. The 600-byte frame between them is dropped and counted, and does not disturb its
// neighbours.
TEST(TvScopeView, FrameQueueKeepsArrivalOrder)
{
    ScopeProgramState state;
    CNewScopeViewModel model(state);
    std::vector<BYTE> a(137, 1), b(137, 2), huge(600, 3);
    model.OnOSCDataChange(a.data(), int(a.size()));
    model.OnOSCDataChange(huge.data(), int(huge.size()));
    model.OnOSCDataChange(b.data(), int(b.size()));
    std::vector<StreamFrameRecord> out;
    model.TakeQueuedFrames(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].data[0], 1);
    EXPECT_EQ(out[1].data[0], 2);
    EXPECT_EQ(out[1].length, 137);
    EXPECT_EQ(model.m_nFramesDropped.load(), 1);
    model.TakeQueuedFrames(out);
    // out is deliberately not emptied before this second take: TakeQueuedFrames appends, so a size
    // still at 2 means that nothing was left to add.
    EXPECT_EQ(out.size(), 2u) << "the queue is empty after a take";
    model.OnOSCDataChange(a.data(), int(a.size()));
    model.ClearFrameQueue();
    // Cleared because a take appends; otherwise the two earlier records would hide the result.
    out.clear();
    model.TakeQueuedFrames(out);
    EXPECT_TRUE(out.empty());
}

TEST(TvScopeView, ContinuousTimeDivisions)
{
    ScopeProgramState state;
    CNewScopeViewModel model(state);
    model.m_dBasePeriod = 0.125;
    model.m_nSamplesPerDiv = 100;
    // One sample takes 0.125 * 60 = 7.5 ms, so the entries run from 10 samples a division (75 ms)
    // to 60000 (450000 ms), and the current 100 samples select 750.000.
    model.FillContinuousTimeDivCombo(60);
    ASSERT_EQ(model.m_TimeDivEntries.size(), 19);
    EXPECT_EQ(model.m_TimeDivEntries.front(), "75.000");
    EXPECT_EQ(model.m_TimeDivEntries.back(), "450000.000");
    EXPECT_EQ(model.m_TimeDivEntries[model.m_nTimeDivSelection], "750.000");
    // 7 * 7.5 = 52.5 ms lies below the first entry, so nothing is selected.
    model.m_nSamplesPerDiv = 7; // no entry for it
    model.FillContinuousTimeDivCombo(60);
    EXPECT_EQ(model.m_nTimeDivSelection, -1);
}

TEST(TvScopeView, LockedControlsAreTheEnabledOnes)
{
    ScopeProgramState state;
    CNewScopeViewModel model(state);
    // A set of disabled ids takes the place of the dialog's controls; two are disabled before the
    // recording starts.
    std::set<int> disabled{IDC_SCOPE_CH2, IDC_SCOPE_DO_BITS};
    model.m_controls.isEnabled = [&](int id) { return !disabled.count(id); };
    model.m_controls.enable = [&](int id, BOOL on) {
        if (on)
            disabled.erase(id);
        else
            disabled.insert(id);
    };
    // Must run before the controls are disabled, because it lists only those enabled at that
    // moment.
    model.CollectRecordingLockedControls();
    EXPECT_EQ(model.m_LockedControls,
              (std::vector<WORD>{1184, 1181, 1182, 1183, 1192, 1208, 1215, 1219, 1235, 1239, 1240}));
    model.EnableRecordingLockedControls(FALSE);
    // The 11 collected controls plus the 2 that were disabled from the start.
    EXPECT_EQ(disabled.size(), 13u);
    model.EnableRecordingLockedControls(TRUE);
    EXPECT_EQ(disabled, (std::set<int>{IDC_SCOPE_CH2, IDC_SCOPE_DO_BITS})) << "what was disabled stays so";
}

TEST_F(ScopeLine, TimeBaseFromTheSamplingFrequency)
{
    struct Case
    {
        uint16_t hz;
        const char* label;
        double base;
    };
    // The period is 1000 / Hz in ms, so 8000 Hz gives 0.125. The 0 Hz case must follow the 4000 Hz
    // one, whose 0.25 it is expected to keep.
    for (const Case& c : {Case{10000, "*100.0us", 0.1}, Case{8000, "*125us", 0.125},
                          Case{4000, "*250us", 0.25}, Case{0, "Unknow", 0.25}}) {
        SetRegister(kRegScopeFrequency, c.hz);
        model.RefreshTimeBase();
        EXPECT_EQ(model.m_strTimeBase, c.label);
        EXPECT_DOUBLE_EQ(model.m_dBasePeriod, c.base); // 0 Hz keeps the base it had
    }
    // Not connected: nothing is read, nothing changes.
    connected = false;
    slave().ClearRequests();
    // With a connection this would turn the label into *62.5us, so the unchanged label shows that
    // the register was not used.
    SetRegister(kRegScopeFrequency, 16000);
    model.RefreshTimeBase();
    EXPECT_EQ(model.m_strTimeBase, "Unknow");
    EXPECT_TRUE(Accesses().empty());
}
