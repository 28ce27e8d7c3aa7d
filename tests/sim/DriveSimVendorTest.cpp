// Vendor functions, fault knobs, stream frames and line settings, checked with raw frames.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SimPort.h"
#include "sim/drive/DriveSim.h"

using namespace std::chrono_literals;
using sim::Bytes;

namespace {

uint16_t Sum(const Bytes& f, size_t n)
{
    unsigned s = 0;
    for (size_t i = 0; i < n; ++i)
        s += f[i];
    return static_cast<uint16_t>(s);
}

Bytes ScopeRequest(uint16_t block)
{
    return {0x01, 0x7B, 0xAD, static_cast<uint8_t>(block & 0xFF), static_cast<uint8_t>(block >> 8), 0x40};
}

Bytes ReadRequest(uint16_t address, uint16_t count)
{
    return {0x01,
            0x03,
            static_cast<uint8_t>(address >> 8),
            static_cast<uint8_t>(address),
            0x00,
            static_cast<uint8_t>(count)};
}

class DriveSimRaw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        drive.SeedStatusRegisters();
        drive.SetRegister(0x1000, 0xABCD);
        ASSERT_TRUE(drive.Start());
        port = std::make_unique<simtest::SimPort>(drive.SlavePath());
        ASSERT_TRUE(port->IsOpen());
    }

    sim::DriveSim drive;
    std::unique_ptr<simtest::SimPort> port;
};

TEST(DriveSimCrc, ModbusCheckValue)
{
    const uint8_t frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(sim::Crc16(frame, sizeof frame), 0x0A84); // sent as 84 0A
    Bytes f(frame, frame + sizeof frame);
    sim::AppendCrc(f);
    EXPECT_EQ(f[6], 0x84);
    EXPECT_EQ(f[7], 0x0A);
    EXPECT_TRUE(sim::CrcOk(f));
}

TEST(DriveSimPacing, CharacterAndSilenceTimes)
{
    struct Case
    {
        unsigned baud;
        const char* format;
        int bits;
        std::chrono::nanoseconds silence;
    } cases[] = {
        {9600, "8-N-2", 11, 11 * 3500000000ns / 9600},
        {19200, "8-E-1", 11, 11 * 3500000000ns / 19200},
        {38400, "8-O-1", 11, 1750us},
        {115200, "8-N-1", 10, 1750us},
    };
    for (const auto& c : cases) {
        auto p = sim::Pacing::FromFormat(c.baud, c.format);
        ASSERT_TRUE(p) << c.format;
        EXPECT_EQ(p->bitsPerChar, c.bits);
        EXPECT_EQ(p->CharTime(), std::chrono::nanoseconds(1000000000LL * c.bits / c.baud));
        EXPECT_NEAR(std::chrono::duration<double>(p->Silence()).count(),
                    std::chrono::duration<double>(c.silence).count(), 1e-6)
            << c.baud;
    }
    EXPECT_FALSE(sim::Pacing::FromFormat(9600, "7-E-1"));
}

TEST_F(DriveSimRaw, DeviceLabel)
{
    drive.SetLabel(std::string("KV810L"));
    ASSERT_TRUE(port->Send({0x01, 0x45, 0x00, 0x10, 0x00, 0x10}));
    Bytes r = port->Read(11);
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 9), (Bytes{0x01, 0x45, 6, 'K', 'V', '8', '1', '0', 'L'}));
    EXPECT_TRUE(sim::CrcOk(r));
}

TEST_F(DriveSimRaw, ScopeBlockOfSelectedPage)
{
    Bytes page0(64 * 128), page1(64 * 128);
    for (size_t i = 0; i < page0.size(); ++i) {
        page0[i] = static_cast<uint8_t>(i * 7);
        page1[i] = static_cast<uint8_t>(255 - i);
    }
    drive.SetScopeData(0, page0);
    drive.SetScopeData(1, page1);
    struct Case
    {
        uint16_t page, block;
        const Bytes* data;
    } cases[] = {{0, 0, &page0}, {0, 63, &page0}, {1, 5, &page1}};
    for (const auto& c : cases) {
        drive.SetRegister(0x3107, c.page);
        ASSERT_TRUE(port->Send(ScopeRequest(c.block)));
        Bytes r = port->Read(137);
        ASSERT_EQ(r.size(), 137u);
        EXPECT_EQ(Bytes(r.begin(), r.begin() + 6), (Bytes{0x01, 0x7B, 0xAA, 0x0F, 0x55, 0xF0}));
        EXPECT_EQ(r[6], c.block & 0xFF);
        EXPECT_TRUE(std::equal(r.begin() + 7, r.begin() + 135, c.data->begin() + c.block * 128))
            << "page " << c.page << " block " << c.block;
        EXPECT_EQ(r[135] | r[136] << 8, Sum(r, 135));
    }
    // Blocks beyond the stored data read as zeros.
    ASSERT_TRUE(port->Send(ScopeRequest(200)));
    Bytes r = port->Read(137);
    ASSERT_EQ(r.size(), 137u);
    EXPECT_TRUE(std::all_of(r.begin() + 7, r.begin() + 135, [](uint8_t b) { return b == 0; }));
}

TEST_F(DriveSimRaw, ScopeReplyFaults)
{
    // wrong sum: sync right, sum off; wrong sync: sum matches what was sent.
    drive.SetWrongSum(1);
    ASSERT_TRUE(port->Send(ScopeRequest(1)));
    Bytes r = port->Read(137);
    ASSERT_EQ(r.size(), 137u);
    EXPECT_NE(r[135] | r[136] << 8, Sum(r, 135));
    EXPECT_EQ(r[5], 0xF0);

    drive.SetWrongSync(1);
    ASSERT_TRUE(port->Send(ScopeRequest(1)));
    r = port->Read(137);
    ASSERT_EQ(r.size(), 137u);
    EXPECT_EQ(r[135] | r[136] << 8, Sum(r, 135));
    EXPECT_NE(Bytes(r.begin() + 2, r.begin() + 6), (Bytes{0xAA, 0x0F, 0x55, 0xF0}));

    // short: a whole frame of fewer than 10 bytes
    drive.SetShortScope(1);
    ASSERT_TRUE(port->Send(ScopeRequest(1)));
    r = port->ReadQuiet(300);
    EXPECT_EQ(r.size(), 9u);
    EXPECT_TRUE(sim::CrcOk(r));

    // exception: the 10-byte 0xFB reply with the code in bytes 6 and 7
    drive.SetException(0x12, 1);
    ASSERT_TRUE(port->Send(ScopeRequest(1)));
    r = port->ReadQuiet(300);
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[1], 0xFB);
    EXPECT_EQ(r[6] * 256 + r[7], 0x12);
    EXPECT_EQ(r[8] | r[9] << 8, Sum(r, 8));

    // all knobs used up: a good reply again
    ASSERT_TRUE(port->Send(ScopeRequest(1)));
    r = port->Read(137);
    ASSERT_EQ(r.size(), 137u);
    EXPECT_EQ(r[135] | r[136] << 8, Sum(r, 135));
}

TEST_F(DriveSimRaw, ModbusReplyFaults)
{
    const Bytes good{0x01, 0x03, 0x02, 0xAB, 0xCD};

    drive.SetSilent(1);
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    EXPECT_TRUE(port->StaysQuiet(300));

    drive.SetBadCrc(1);
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    Bytes r = port->Read(7);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 5), good);
    EXPECT_FALSE(sim::CrcOk(r));

    drive.SetGarbage({0x00, 0x04, 0x00}, 1);
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    r = port->Read(10);
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 3), (Bytes{0x00, 0x04, 0x00}));
    EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 8), good);

    drive.SetLate(250ms, 1);
    auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    r = port->Read(7);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 250ms);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(sim::CrcOk(r));

    drive.SetRawReply({0x01, 0x83, 0x02}, 1);
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    EXPECT_EQ(port->ReadQuiet(300), (Bytes{0x01, 0x83, 0x02}));

    // A knob set until cleared stays on; ClearFaults turns it off.
    drive.SetSilent();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
        EXPECT_TRUE(port->StaysQuiet(150));
    }
    drive.ClearFaults();
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    r = port->Read(7);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 5), good);
}

TEST_F(DriveSimRaw, LateReplyIsNotOvertakenByTheNextOne)
{
    drive.SetLate(250ms, 1);
    const size_t before = drive.RequestCount();
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    ASSERT_TRUE(drive.WaitForRequests(before + 1, 5s)); // two requests, not one run-together frame
    ASSERT_TRUE(port->Send(ReadRequest(0x2028, 1)));
    Bytes r = port->Read(14);
    ASSERT_EQ(r.size(), 14u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 5), (Bytes{0x01, 0x03, 0x02, 0xAB, 0xCD}));
    EXPECT_EQ(Bytes(r.begin() + 7, r.begin() + 12), (Bytes{0x01, 0x03, 0x02, 0x10, 0x00}));
}

TEST_F(DriveSimRaw, RequestLogKeepsEveryFrameAsReceived)
{
    Bytes bad = ReadRequest(0x1000, 1);
    sim::AppendCrc(bad);
    bad[7] ^= 0xFF;
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    ASSERT_EQ(port->Read(7).size(), 7u);
    ASSERT_TRUE(port->Write(bad));
    EXPECT_TRUE(port->StaysQuiet(200)); // a request with a bad CRC is not answered
    ASSERT_TRUE(port->Send({0x01, 0x45, 0x00, 0x10, 0x00, 0x10}));
    ASSERT_TRUE(drive.WaitForRequests(3, 5s));
    auto log = drive.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].frame, (Bytes{0x01, 0x03, 0x10, 0x00, 0x00, 0x01, 0x80, 0xCA}));
    EXPECT_TRUE(log[0].crcOk);
    EXPECT_EQ(log[1].frame, bad);
    EXPECT_FALSE(log[1].crcOk);
    EXPECT_EQ(log[2].frame[1], 0x45);
    drive.ClearRequests();
    EXPECT_EQ(drive.RequestCount(), 0u);
}

TEST_F(DriveSimRaw, UnknownFunctionAnswersIllegalFunction)
{
    ASSERT_TRUE(port->Send({0x01, 0x04, 0x00, 0x00, 0x00, 0x01}));
    Bytes r = port->Read(5);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 3), (Bytes{0x01, 0x84, 0x01}));
    // a known function cut short (whole after the gap, CRC right) is refused as malformed
    ASSERT_TRUE(port->Send({0x01, 0x03, 0x10}));
    r = port->Read(5);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 3), (Bytes{0x01, 0x83, 0x03}));
    // and it is back in step for the next request
    ASSERT_TRUE(port->Send(ReadRequest(0x1000, 1)));
    EXPECT_EQ(port->Read(7).size(), 7u);
}

TEST_F(DriveSimRaw, StreamRunsWhileContinuousUploadIsOn)
{
    drive.SetStreamInterval(5ms);
    ASSERT_TRUE(port->Send({0x01, 0x06, 0x31, 0x14, 0x00, 0x01}));
    Bytes echo = port->Read(8);
    ASSERT_EQ(echo.size(), 8u);
    EXPECT_EQ(echo[1], 0x06);
    Bytes frames = port->Read(3 * 137);
    ASSERT_EQ(frames.size(), 3u * 137);
    for (int k = 0; k < 3; ++k) {
        Bytes f(frames.begin() + 137 * k, frames.begin() + 137 * (k + 1));
        EXPECT_EQ(Bytes(f.begin(), f.begin() + 6), (Bytes{0x01, 0x7B, 0xAA, 0x0F, 0x55, 0xF0}));
        EXPECT_EQ(f[6], k); // sequence numbers count up
        EXPECT_EQ(f[135] | f[136] << 8, Sum(f, 135));
    }
    EXPECT_TRUE(drive.IsStreaming());

    ASSERT_TRUE(port->Send({0x01, 0x06, 0x31, 0x14, 0x00, 0x02}));
    for (int i = 0; i < 500 && drive.IsStreaming(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(drive.IsStreaming());
    port->ReadQuiet(100); // the stop's echo and frames sent before it
    auto sent = drive.StreamFramesSent();
    EXPECT_TRUE(port->StaysQuiet(100));
    EXPECT_EQ(drive.StreamFramesSent(), sent);
}

// A frame carries eight samples a channel: it leaves every eight sampling intervals, so the time
// axis of a recording runs as fast as the clock.
TEST(DriveSimStream, FramesFollowTheSamplingInterval)
{
    const struct
    {
        uint16_t interval, frequency;
        long long us;
    } cases[] = {{48, 8000, 48000}, {1, 8000, 1000}, {3, 16000, 1500}, {0, 8000, 10000}, {10, 0, 10000}};
    for (const auto& c : cases)
        EXPECT_EQ(sim::StreamFramePeriod(c.interval, c.frequency).count(), c.us)
            << c.interval << " " << c.frequency;
}

TEST_F(DriveSimRaw, ContinuousUploadIsPacedByTheIntervalTheProgramWrote)
{
    for (const Bytes& write :
         {Bytes{0x01, 0x06, 0x31, 0x09, 0x1F, 0x40}, Bytes{0x01, 0x06, 0x31, 0x0B, 0x00, 48},
          Bytes{0x01, 0x06, 0x31, 0x14, 0x00, 0x01}}) {
        ASSERT_TRUE(port->Send(write));
        ASSERT_EQ(port->Read(8).size(), 8u);
    }
    EXPECT_TRUE(drive.IsStreaming());
    EXPECT_EQ(drive.StreamPeriod(), 48ms); // 6 ms a sample at 8000 Hz
    ASSERT_TRUE(port->Send({0x01, 0x06, 0x31, 0x14, 0x00, 0x02}));
    port->ReadQuiet(100);
}

TEST_F(DriveSimRaw, TriggerCaptureCompletesInsteadOfStreaming)
{
    ASSERT_TRUE(port->Send({0x01, 0x06, 0x31, 0x0A, 0x00, 10}));
    ASSERT_EQ(port->Read(8).size(), 8u);
    ASSERT_TRUE(port->Send({0x01, 0x06, 0x31, 0x14, 0x00, 0x01}));
    ASSERT_EQ(port->Read(8).size(), 8u);
    EXPECT_EQ(drive.GetRegister(0x3115), 2);
    EXPECT_FALSE(drive.IsStreaming());
}

TEST_F(DriveSimRaw, DriveSideEffectsOfCommandRegisters)
{
    auto write = [&](uint16_t a, uint16_t v) {
        ASSERT_TRUE(port->Send({0x01, 0x06, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a),
                                static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}));
        ASSERT_EQ(port->Read(8).size(), 8u);
    };
    auto waitFor = [&](uint16_t a, uint16_t v) {
        for (int i = 0; i < 500 && drive.GetRegister(a) != v; ++i)
            std::this_thread::sleep_for(10ms);
        return drive.GetRegister(a) == v;
    };
    // factory access: the configured code unlocks, anything else locks
    drive.SetAccessCode(1234);
    write(0x0500, 1111);
    EXPECT_EQ(drive.GetRegister(0x0500), 0);
    write(0x0500, 1234);
    EXPECT_EQ(drive.GetRegister(0x0500), 1);

    // save: done (0), failed (3), or never finished
    struct Case
    {
        std::optional<uint16_t> outcome;
        uint16_t expect;
    } cases[] = {{0, 0}, {3, 3}, {std::nullopt, 1}};
    for (const auto& c : cases) {
        drive.SetSaveOutcome(c.outcome, 20ms);
        write(0x2006, 1);
        if (c.outcome) {
            EXPECT_TRUE(waitFor(0x2006, c.expect));
        } else {
            std::this_thread::sleep_for(150ms);
            EXPECT_EQ(drive.GetRegister(0x2006), 1);
        }
    }

    // fault reset clears the fault word and leaves the fault state
    drive.SetRegister32(0x303F, 0x00010005);
    drive.SetRegister(0x2028, 0x3000);
    write(0x2003, 1);
    EXPECT_EQ(drive.GetRegister32(0x303F), 0u);
    EXPECT_EQ(drive.GetRegister(0x2028).value() & 0x3000, 0x1000);
}

TEST(DriveSimLine, ReportsWhatTheProgramConfigured)
{
    sim::DriveSim drive;
    ASSERT_TRUE(drive.Start());
    struct Case
    {
        speed_t speed;
        tcflag_t cflags;
        unsigned baud;
        char parity;
        int stopBits;
    } cases[] = {
        {B9600, CSTOPB, 9600, 'N', 2},
        {B19200, PARENB, 19200, 'E', 1},
        {B115200, PARENB | PARODD, 115200, 'O', 1},
        {B57600, 0, 57600, 'N', 1},
    };
    for (const auto& c : cases) {
        simtest::SimPort port(drive.SlavePath(), c.speed, c.cflags);
        ASSERT_TRUE(port.IsOpen());
        auto line = drive.ConfiguredLine();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->baud, c.baud);
        EXPECT_EQ(line->dataBits, 8);
        // A Linux pty forces 8 data bits and drops the parity enable (pty_set_termios), so parity
        // cannot be seen on this line; PARODD survives in the raw flags.
        EXPECT_EQ((line->cflag & PARODD) != 0, c.parity == 'O') << c.baud;
        EXPECT_EQ(line->stopBits, c.stopBits) << c.baud;
    }
}

TEST(DriveSimPacingLine, ReplyTakesAtLeastItsWireTime)
{
    sim::DriveSim drive;
    drive.SetRegister(0, 1);
    drive.SetPacing(*sim::Pacing::FromFormat(9600, "8-N-2"));
    ASSERT_TRUE(drive.Start());
    simtest::SimPort port(drive.SlavePath(), B9600, CSTOPB);
    // 8 request + 7 reply characters of 11 bits, plus one silence: about 21 ms at 9600 baud
    auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(port.Send(ReadRequest(0, 1)));
    EXPECT_EQ(port.Read(7).size(), 7u);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 15 * 11 * 1000000us / 9600 + 4ms);
}

} // namespace
