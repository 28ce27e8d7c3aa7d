// The master on a line that loses frames, falsifies working counters and is slow, against the
// in-process segment whose slaves have a busy EEPROM: start-up, SDOs and their give-up.
#include "EcatTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ecat;
using ecattest::InProcessLine;

namespace {
constexpr int kTimeout = 700000;

// Three slaves whose EEPROM reads busy for two polls after each command.
struct Lossy : InProcessLine
{
    Lossy() : InProcessLine(3)
    {
        for (int pos = 1; pos <= 3; ++pos) {
            sim::EcatSlave& s = segment.Slave(pos);
            s.SetEepromBusyPolls(2);
            s.SetObject16(0x2002, 0x01, uint16_t(100 + pos));
            std::vector<uint8_t> big(300);
            for (size_t i = 0; i < big.size(); ++i)
                big[i] = uint8_t(i * 3 + pos);
            s.SetObject(0x2100, 0x02, big);
        }
    }
    // Every slave came up with its mailbox and answers an SDO; else what went wrong.
    std::string Usable()
    {
        std::string wrong;
        for (int pos = 1; pos <= 3; ++pos) {
            const ec_slavet s = ec_getslave(pos);
            uint8_t buf[4] = {};
            int size = sizeof buf;
            if (!s.configerror.empty())
                wrong += " slave " + std::to_string(pos) + ": " + s.configerror;
            else if (ec_SDOread(uint16_t(pos), 0x2002, 0x01, false, &size, buf, kTimeout) <= 0 ||
                     buf[0] != 100 + pos)
                wrong += " slave " + std::to_string(pos) + ": no SDO";
        }
        return wrong;
    }
};

int FramesOfAStartUp()
{
    Lossy line;
    EXPECT_TRUE(line.Open());
    EXPECT_EQ(ec_config_init(false), 3);
    return line.segment.FramesReceived();
}
} // namespace

// One frame goes wrong at each position of the start-up in turn: lost before the slaves saw it,
// lost on its way back, or not counted by slave 2. Every slave still comes up with its mailbox.
TEST(EcatLossyStartUp, OneFrameGoneWrongAnywhereLeavesEverySlaveUsable)
{
    const int frames = FramesOfAStartUp();
    ASSERT_GT(frames, 50);
    const struct
    {
        const char* name;
        int from; // a slave that does not count itself in the count is not found at all
        std::function<void(sim::EcatSegment&, int)> fault;
    } kinds[] = {
        {"lost", 0, [](sim::EcatSegment& s, int at) { s.DropFrames(1, at); }},
        {"lost after processing", 0, [](sim::EcatSegment& s, int at) { s.LoseReturns(1, at); }},
        {"not counted", 1, [](sim::EcatSegment& s, int at) { s.WrongWorkingCounter(2, 1, at); }},
    };
    for (const auto& kind : kinds)
        for (int at = kind.from; at < frames; ++at) {
            SCOPED_TRACE(testing::Message() << kind.name << " at frame " << at);
            Lossy line;
            kind.fault(line.segment, at);
            ASSERT_TRUE(line.Open());
            ASSERT_EQ(ec_config_init(false), 3);
            EXPECT_EQ(line.Usable(), "");
        }
}

// A slave whose EEPROM never comes back from busy keeps its position and its place in the count;
// it is reported with its reason and its transfers fail at once. The others work.
TEST(EcatLossyStartUp, ASlaveThatCannotBeConfiguredIsReportedAndFailsAtOnce)
{
    Lossy line;
    line.segment.Slave(2).SetEepromBusyPolls(1 << 30);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 3);
    EXPECT_EQ(ec_slavecount, 3);
    EXPECT_EQ(ec_getslave(2).configadr, StationAddress(2));
    EXPECT_EQ(ec_getslave(2).configerror, "EEPROM word 0x0008 not read");
    EXPECT_EQ(ec_getslave(3).configerror, "");
    const int before = line.segment.FramesReceived();
    uint8_t buf[4];
    int size = sizeof buf;
    EXPECT_EQ(ec_SDOread(2, 0x2002, 0x01, false, &size, buf, kTimeout), 0);
    const uint16_t w = 1;
    EXPECT_EQ(ec_SDOwrite(2, 0x2002, 0x01, false, 2, &w, kTimeout), 0);
    EXPECT_EQ(line.segment.FramesReceived(), before);
    for (uint16_t pos : {1, 3}) {
        size = sizeof buf;
        EXPECT_GT(ec_SDOread(pos, 0x2002, 0x01, false, &size, buf, kTimeout), 0) << pos;
        EXPECT_EQ(buf[0], 100 + pos);
    }
}

// Frames that take 3 ms to come back: longer than a process-data cycle, well within what a
// mailbox transfer may take.
TEST(EcatLossySdo, ASlowLineFailsNoSdo)
{
    Lossy line;
    line.segment.DelayReplies(3000, -1);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 3);
    EXPECT_EQ(line.Usable(), "");
    const uint16_t w = 0x4321;
    EXPECT_GT(ec_SDOwrite(3, 0x2002, 0x01, false, 2, &w, kTimeout), 0);
    EXPECT_EQ(line.segment.Slave(3).Object(0x2002, 0x01), (std::vector<uint8_t>{0x21, 0x43}));
    uint8_t buf[400];
    int size = sizeof buf;
    EXPECT_GT(ec_SDOread(1, 0x2100, 0x02, false, &size, buf, kTimeout), 0); // segmented
    EXPECT_EQ(size, 300);
}

// Each frame of a download and of an upload is lost in turn, before or after the slave
// processed it, and the slave may hold a request in its mailbox a while: the download is done
// once and reported done, the upload brings the value.
TEST(EcatLossySdo, ATransferTheSlaveCarriedOutIsReportedDone)
{
    for (int holdUs : {0, 50000})
        for (bool afterProcessing : {false, true})
            for (int at = 0; at < 6; ++at) {
                SCOPED_TRACE(testing::Message()
                             << (afterProcessing ? "lost after processing" : "lost") << " at frame " << at
                             << ", request held " << holdUs << " us");
                Lossy line;
                ASSERT_TRUE(line.Open());
                ASSERT_EQ(ec_config_init(false), 3);
                sim::EcatSlave& s = line.segment.Slave(1);
                s.HoldReceivedMailbox(holdUs);
                s.ClearRequests();
                const uint16_t w = uint16_t(0x1000 + at);
                if (afterProcessing)
                    line.segment.LoseReturns(1, at);
                else
                    line.segment.DropFrames(1, at);
                EXPECT_GT(ec_SDOwrite(1, 0x2002, 0x01, false, 2, &w, kTimeout), 0);
                EXPECT_EQ(s.Object(0x2002, 0x01), (std::vector<uint8_t>{uint8_t(w), uint8_t(w >> 8)}));
                EXPECT_EQ(s.Requests().size(), 1u); // carried out once

                if (afterProcessing)
                    line.segment.LoseReturns(1, at);
                else
                    line.segment.DropFrames(1, at);
                uint8_t buf[4] = {};
                int size = sizeof buf;
                EXPECT_GT(ec_SDOread(1, 0x2002, 0x01, false, &size, buf, kTimeout), 0);
                EXPECT_EQ(buf[0] | (buf[1] << 8), w);
            }
}

// A segmented upload the master gives up is aborted towards the slave: the object does not fit
// the buffer, or a segment's reply never comes.
TEST(EcatLossySdo, AGivenUpSegmentedUploadIsAbortedWithItsReason)
{
    Lossy line;
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 3);
    sim::EcatSlave& s = line.segment.Slave(1);
    const struct
    {
        const char* name;
        int room;
        bool silentSegments;
        uint32_t code;
    } cases[] = {{"buffer too small", 100, false, 0x05040005},
                 {"a segment unanswered", 400, true, 0x05040000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.ClearRequests();
        s.SetSilentMailbox(c.silentSegments, 1); // the initiate is answered
        uint8_t buf[400];
        int size = c.room;
        EXPECT_EQ(ec_SDOread(1, 0x2100, 0x02, false, &size, buf, 100000), 0);
        const auto log = s.Requests();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0].upload);
        EXPECT_EQ(log[1].index, 0x2100);
        EXPECT_EQ(log[1].subindex, 0x02);
        EXPECT_EQ(log[1].abortCode, c.code);
        s.SetSilentMailbox(false);
        // The slave's transfer is over: the next upload starts afresh.
        size = sizeof buf;
        EXPECT_GT(ec_SDOread(1, 0x2100, 0x02, false, &size, buf, kTimeout), 0);
        EXPECT_EQ(size, 300);
    }
}
