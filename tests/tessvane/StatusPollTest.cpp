// The current slave's status poll over a link on the in-process simulated segment (the reads, their
// order and attempts, the link it closes and reopens, the connect and disconnect, the stop), and
// the status-bar panes against the shipped fault dictionary.
#include "shell/tessvane/StatusPoll.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SysParam.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QColor>

#include <chrono>
#include <thread>

using namespace tessvane;
using shell::PaneCount;
using shell::PaneLook;

namespace {

using Object = std::pair<uint16_t, uint8_t>;

// The objects of the registers one cycle reads, in order: word order 0x0A05, identity 0x0100,
// fault 0x303F, state 0x2028, stop 0x2002, torque 0x0902, speed 0x0904, position 0x0922, access 0x0500.
const std::vector<Object> kCycle = {{0x200A, 0x06}, {0x2001, 0x01}, {0x2030, 0x40},
                                    {0x2020, 0x29}, {0x2020, 0x03}, {0x2009, 0x03},
                                    {0x2009, 0x05}, {0x2009, 0x23}, {0x2005, 0x01}};

// Each test runs on its own segment of two seeded slaves with slave 2 as the current one, so slave
// 1 serves as the witness that nothing is sent to the wrong position. The settings own the link,
// the poll works on the settings, and the tests read results from Values(), from the flags in
// m_settings and from the requests the slaves recorded. Only the fault dictionary is shared
// between tests; it is loaded once.
class TvStatusPoll : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_faults.LoadFromDatabase(testenv::BinDir() + "/tessvane/RoruZiza/InnerData.sqlite"));
    }
    void SetUp() override
    {
        // The list holds the slave count per adapter: one adapter, index 0, with two slaves. Slave
        // positions count from 1.
        m_lines = std::make_unique<ecattest::SimulatedAdapters>(std::vector<int>{2});
        sim::EcatDriveModel drive; // the status registers of a ready drive
        for (int pos : {1, 2})
            drive.Seed(Slave(pos), 21);
        auto* link = new CECATMaster(QString::fromStdString(m_lines->Description(0)));
        ASSERT_TRUE(link->Open());
        m_settings.SetLink(link);
        m_settings.m_nSlaveAddr = 2;
        // Requests recorded during set-up are dropped, so Uploads() lists only what the test's own
        // polling asked for.
        ClearRequests();
    }
    void TearDown() override
    {
        // The order matters: the poll works on m_settings and goes first, then the link, whose
        // master is open on the segment, and the segment last.
        m_poll.reset();
        m_settings.SetLink(nullptr);
        m_lines.reset();
    }
    sim::EcatSlave& Slave(int pos) { return m_lines->Segment(0).Slave(pos); }
    void ClearRequests()
    {
        for (int pos : {1, 2})
            Slave(pos).ClearRequests();
    }
    // The uploads the slave received, as objects, in order.
    std::vector<Object> Uploads(int pos)
    {
        std::vector<Object> out;
        for (const auto& r : Slave(pos).Requests())
            if (r.upload)
                out.emplace_back(r.index, r.subindex);
        return out;
    }

    static params::CDeviceErrorTable s_faults;
    std::unique_ptr<ecattest::SimulatedAdapters> m_lines;
    CSysParam m_settings;
    // Built with the fixture, before SetUp gives the settings a link. It takes m_settings by name,
    // so it has to stay declared after it.
    std::unique_ptr<CStatusPoll> m_poll = std::make_unique<CStatusPoll>(m_settings);
};
params::CDeviceErrorTable TvStatusPoll::s_faults;

} // namespace

TEST_F(TvStatusPoll, OneCycleReadsTheCurrentSlaveInOrder)
{
    sim::EcatSlave& s = Slave(2);
    // Registers map to objects by bytes: the high byte is added to 0x2000 and the low byte plus
    // one is the subindex, so 0x0A05 becomes 0x200A:06. The value 1 here is what later sets
    // m_bLowWordFirst.
    s.SetObject16(0x200A, 0x06, 1);
    s.SetObject32(0x2030, 0x40, 0x00000950);
    // Bits 12-13 of 0x2000 hold 2, which is the run state expected below and also the value stored
    // in m_nServoState.
    s.SetObject16(0x2020, 0x29, 0x2000); // servo enabled
    s.SetObject16(0x2020, 0x03, 1);
    // Sent as 0xFFFB; the poll has to read the word as signed 16-bit to give -5 and not 65531.
    s.SetObject16(0x2009, 0x03, uint16_t(-5));
    s.SetObject16(0x2009, 0x05, 1500);
    // Sent as 0xFFFE7960 and read back as a signed 32-bit value, with the word order the same
    // cycle has just read.
    s.SetObject32(0x2009, 0x23, uint32_t(-100000));
    s.SetObject16(0x2005, 0x01, 1);

    m_poll->PollDriveStatus();
    // The whole list is compared, so an extra read, a retry or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(Uploads(2), kCycle);
    EXPECT_TRUE(Slave(1).Requests().empty());
    const StatusValues v = m_poll->Values();
    EXPECT_EQ(v.m_nFaultCode, 0x950u);
    EXPECT_EQ(v.m_nRunState, 2);
    EXPECT_TRUE(v.m_bEStopActive);
    EXPECT_EQ(v.m_nTorque, -5);
    EXPECT_EQ(v.m_nSpeed, 1500);
    EXPECT_EQ(v.m_nPosition, -100000);
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 1);
    // This test sets no identity object, so the device type comes from what SetUp seeded.
    EXPECT_EQ(m_settings.m_nDeviceType.load(), 2000);
    EXPECT_EQ(m_settings.m_bLowWordFirst.load(), 1);
    EXPECT_EQ(m_settings.m_nServoState.load(), 2);
    EXPECT_EQ(m_settings.m_bFactoryAccess.load(), 1);

    // The access flag follows 0x0500; the state word's bits 12-13 give the state.
    const std::pair<uint16_t, int> states[] = {{0x1000, 1}, {0x3000, 3}, {0x0000, 4}, {0x0FFF, 4}};
    // 0x1000 gives 1 and 0x3000 gives 3, while zero in both bits is reported as state 4. 0x0FFF
    // sets every lower bit and still gives 4, so those bits have no say.
    for (const auto& [word, state] : states) {
        s.SetObject16(0x2020, 0x29, word);
        s.SetObject16(0x2005, 0x01, 0);
        m_poll->PollDriveStatus();
        EXPECT_EQ(m_poll->Values().m_nRunState, state) << word;
        EXPECT_EQ(m_settings.m_bFactoryAccess.load(), 0);
    }
}

TEST_F(TvStatusPoll, FailedReadsKeepTheirValuesAndAnUnreadStopCountsAsActive)
{
    sim::EcatSlave& s = Slave(2);
    s.SetObject16(0x2009, 0x03, 7);
    s.SetObject32(0x2030, 0x40, 0x101);
    // A first good cycle puts 7 and 0x101 in place; without it a kept value could not be told from
    // a default one.
    m_poll->PollDriveStatus();
    ASSERT_EQ(m_poll->Values().m_nTorque, 7);
    // The stop is inactive while it can be read, so the active stop found later can only come from
    // the failed read.
    ASSERT_FALSE(m_poll->Values().m_bEStopActive);

    // The CoE abort code for an object that does not exist. The slave still answers, which is why
    // the link and m_bDeviceInfoValid survive these failures.
    constexpr uint32_t kNoObject = 0x06020000;
    for (const Object& o :
         {Object{0x2009, 0x03}, {0x2030, 0x40}, {0x2020, 0x03}, {0x2020, 0x29}, {0x2005, 0x01}})
        s.AbortObject(o.first, o.second, kNoObject);
    // Speed is read after the torque that now fails; the new value 99 shows that a failed read
    // does not end the cycle.
    s.SetObject16(0x2009, 0x05, 99);
    // Set by hand after the good cycle, so the 1 checked below is the old value left alone and not
    // a fresh reading.
    m_settings.m_bFactoryAccess = 1;
    // Cleared after the first cycle, so the attempts counted below belong to the failing cycle
    // alone.
    ClearRequests();
    m_poll->PollDriveStatus();
    const StatusValues v = m_poll->Values();
    EXPECT_EQ(v.m_nTorque, 7);
    EXPECT_EQ(v.m_nFaultCode, 0x101u);
    EXPECT_EQ(v.m_nSpeed, 99);
    EXPECT_TRUE(v.m_bEStopActive);
    // Unlike torque and fault, the run state is not kept: an unread state word gives 0, which is
    // none of the states 1 to 4.
    EXPECT_EQ(v.m_nRunState, 0);
    EXPECT_EQ(m_settings.m_bFactoryAccess.load(), 1); // kept
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 1);
    // Attempts: 1 fault, 10 state, 10 stop, 1 torque, 3 access.
    std::map<Object, int> count;
    for (const Object& o : Uploads(2))
        ++count[o];
    // The parentheses around Object{...} are needed because the preprocessor would otherwise split
    // the macro's arguments at the comma inside the braces.
    EXPECT_EQ(count[(Object{0x2030, 0x40})], 1);
    EXPECT_EQ(count[(Object{0x2020, 0x29})], 10);
    EXPECT_EQ(count[(Object{0x2020, 0x03})], 10);
    EXPECT_EQ(count[(Object{0x2009, 0x03})], 1);
    EXPECT_EQ(count[(Object{0x2005, 0x01})], 3);
}

TEST_F(TvStatusPoll, ASlaveThatStopsAnsweringClosesTheLinkWhichReopensWhenAllowed)
{
    m_poll->PollDriveStatus();
    ASSERT_EQ(m_settings.m_bDeviceInfoValid.load(), 1);

    // With 0 the break lies before the first slave, so neither answers; -1 further down plugs the
    // cable in again.
    m_lines->Segment(0).PullCableAfter(0); // at the master
    m_poll->PollDriveStatus();
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 0);
    EXPECT_FALSE(m_settings.m_pLink->IsLinkOpen());

    m_lines->Segment(0).PullCableAfter(-1);
    // The cable is back, so the only thing keeping the link closed in the next cycle is this
    // setting.
    m_settings.m_bEnableReconnect = 0;
    m_poll->PollDriveStatus();
    EXPECT_FALSE(m_settings.m_pLink->IsLinkOpen());
    m_settings.m_bEnableReconnect = 1;
    m_poll->PollDriveStatus();
    EXPECT_TRUE(m_settings.m_pLink->IsLinkOpen());
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 1);

    // The user's disconnect holds until the connect command.
    m_poll->OnDisconnect();
    EXPECT_FALSE(m_poll->AutoReconnect());
    EXPECT_FALSE(m_settings.m_pLink->IsLinkOpen());
    // m_bEnableReconnect is still 1 here: the link stays closed because OnDisconnect cleared
    // AutoReconnect, which overrides the setting.
    m_poll->PollDriveStatus();
    EXPECT_FALSE(m_settings.m_pLink->IsLinkOpen());
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 0);
    // OnConnect reopens the link and identifies the slave itself; the valid flag is checked with
    // no poll in between.
    EXPECT_TRUE(m_poll->OnConnect());
    EXPECT_TRUE(m_poll->AutoReconnect());
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 1);

    // Connect fails where no slave answers, and without a link.
    m_lines->Segment(0).PullCableAfter(0);
    EXPECT_FALSE(m_poll->OnConnect());
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 0);
    m_lines->Segment(0).PullCableAfter(-1);
    m_settings.SetLink(nullptr);
    EXPECT_FALSE(m_poll->OnConnect());
    m_poll->PollDriveStatus(); // before the first scan: offline, nothing asked
    EXPECT_EQ(m_settings.m_bDeviceInfoValid.load(), 0);
}

TEST_F(TvStatusPoll, StoppingWaitsForTheTransferInProgressOnly)
{
    // The slave records requests but sends no reply, so the first read stays in progress long
    // enough to be caught by the stop.
    Slave(2).SetSilentMailbox(true);
    ASSERT_TRUE(m_poll->StartStatusPoll(0));
    EXPECT_FALSE(m_poll->StartStatusPoll(0)); // one runs already
    // Waits until the first request has reached the slave; stopping earlier could leave the list
    // empty and prove nothing about a transfer under way.
    while (Slave(2).Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Returns once the worker has ended, so the request list no longer changes when it is compared
    // below.
    m_poll->StopStatusPoll();
    EXPECT_FALSE(m_poll->IsRunning());
    // The word-order read was under way; neither its retries nor the identity read followed.
    EXPECT_EQ(Uploads(2), (std::vector<Object>{{0x200A, 0x06}}));
    EXPECT_TRUE(m_settings.m_pLink->IsLinkOpen()); // a stop is no lost slave
}

TEST_F(TvStatusPoll, Panes)
{
    // The blink phase and the fault key belong to the caller and are passed by reference, which is
    // how they last from one refresh to the next.
    bool phase = false;
    // Starts non-empty to show that an offline refresh clears the key.
    QString fault = "old";
    StatusValues v;
    v.m_nFaultCode = 0x950;
    v.m_nRunState = 1;
    v.m_bEStopActive = TRUE;
    // The values carry a fault, a run state and an active stop, yet offline none of them shows:
    // the panes fall back to placeholders and neutral colours. The call still advances the blink
    // phase.
    auto panes = MakeStatusPanes(false, v, s_faults, false, phase, fault);
    EXPECT_EQ(panes[0].text, QString::fromUtf8("离线"));
    EXPECT_EQ(panes[0].background, QColor(128, 128, 128));
    EXPECT_EQ(panes[1].text, "--");
    EXPECT_EQ(panes[2].background, QColor(Qt::white));
    EXPECT_EQ(panes[3].text, QString::fromUtf8("[双击查看详情>>]故障信息"));
    EXPECT_TRUE(fault.isEmpty());
    EXPECT_EQ(panes[4].text, QString::fromUtf8("转矩：--"));
    EXPECT_EQ(panes[5].text, QString::fromUtf8("转速：--"));
    EXPECT_EQ(panes[6].text, QString::fromUtf8("位置：--"));

    // An active stop alternates white and red at each refresh, from white on.
    QList<QColor> blink;
    // The offline call above used the white phase, so these four refreshes give red, white, red,
    // white.
    for (int i = 0; i < 4; ++i)
        blink << MakeStatusPanes(true, v, s_faults, false, phase, fault)[2].background;
    EXPECT_EQ(blink, QList<QColor>({QColor(233, 73, 27), Qt::white, QColor(233, 73, 27), Qt::white}))
        << "the offline refresh took the first, white, phase";

    v.m_nTorque = -12;
    v.m_nSpeed = 300;
    v.m_nPosition = 123456;
    // The fourth argument chooses the speed unit: true gives mm/s, false gives rpm. Numbers are
    // right-aligned in 11 characters, so -12 gets eight spaces before it and 123456 gets five.
    panes = MakeStatusPanes(true, v, s_faults, true, phase, fault);
    EXPECT_EQ(panes[0].text, QString::fromUtf8("在线"));
    EXPECT_EQ(panes[0].background, QColor(Qt::white));
    EXPECT_EQ(panes[1].text, "RDY");
    EXPECT_EQ(panes[1].background, QColor(193, 245, 247));
    EXPECT_EQ(panes[2].text, QString::fromUtf8("急停"));
    EXPECT_EQ(panes[4].text, QString::fromUtf8("转矩：        -12 指令"));
    EXPECT_EQ(panes[5].text, QString::fromUtf8("转速：        300 mm/s"));
    EXPECT_EQ(panes[6].text, QString::fromUtf8("位置：     123456 指令"));
    EXPECT_TRUE(MakeStatusPanes(true, v, s_faults, false, phase, fault)[5].text.endsWith(" rpm"));

    // One fault code with the text, background and key it must produce. The key is the code in hex
    // with ".0" added, 0x950 giving "950.0", and lacks the E or A that the text shows.
    struct Case
    {
        DWORD code;
        const char* text;
        QColor colour;
        const char* key;
    };
    // The colour follows the dictionary entry: red for a fault that cannot be reset, orange for
    // one that can, yellow for a warning. An unknown code shows its bare key in orange.
    const Case faults[] = {
        {0x101, "[双击查看详情>>][不可复位] E101.0 参数存储故障", QColor(233, 73, 27), "101.0"},
        {0x410, "[双击查看详情>>][可复位] E410.0 欠压", QColor(238, 116, 81), "410.0"},
        {0x950, "[双击查看详情>>][可复位] A950.0 过载警告", QColor(255, 255, 128), "950.0"},
        {0xABC, "[双击查看详情>>]ABC.0", QColor(238, 116, 81), "ABC.0"}, // not in the dictionary
    };
    for (const Case& c : faults) {
        v.m_nFaultCode = c.code;
        panes = MakeStatusPanes(true, v, s_faults, false, phase, fault);
        EXPECT_EQ(panes[3].text, QString::fromUtf8(c.text)) << std::hex << c.code;
        EXPECT_EQ(panes[3].background, c.colour) << std::hex << c.code;
        EXPECT_EQ(fault, QString::fromLatin1(c.key));
    }
    // States outside 1 to 4 give an empty text, including the 0 that stands for an unread state
    // word.
    const std::pair<int, const char*> states[] = {{2, "RUN"}, {3, "ERR"}, {4, "NRDY"}, {0, ""}, {7, ""}};
    for (const auto& [state, text] : states) {
        v.m_nRunState = state;
        EXPECT_EQ(MakeStatusPanes(true, v, s_faults, false, phase, fault)[1].text, QString::fromLatin1(text));
    }
}
