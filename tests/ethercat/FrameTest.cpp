// The frame codec and the master's frames on the wire, byte for byte.
#include "EcatTestUtil.h"

#include <gtest/gtest.h>

using namespace ecat;

namespace {

// Pins the EtherCAT frame layout from two sides: hand-written bytes are compared with what the
// master puts on its socket, and frames are run through EncodeFrame and DecodeFrame directly.
// Header and Padded build the expected bytes, while EchoLine answers the master by decoding its
// frame, setting the counters and encoding it again. The transport factory outlives a test, so
// whoever sets it closes the master and clears it before the peer goes away.
std::vector<uint8_t> Header(uint16_t ecatLength)
{
    std::vector<uint8_t> b = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02,
                              0x00, 0x00, 0x00, 0x00, 0x01, 0x88, 0xA4};
    b.push_back(uint8_t(ecatLength & 0xFF));
    b.push_back(uint8_t(0x10 | (ecatLength >> 8)));
    return b;
}

// 60 bytes is the shortest Ethernet frame without its check sequence. A frame with one two-byte
// datagram has 14 + 2 + 10 + 2 + 2 = 30 bytes and gains 30 zeros; one of 60 or more stays as it
// is.
std::vector<uint8_t> Padded(std::vector<uint8_t> b)
{
    b.resize(std::max<size_t>(b.size(), 60), 0);
    return b;
}

// Opens the context on a peer that echoes every frame with working counter 1.
struct EchoLine
{
    EchoLine()
        : peer([](std::vector<uint8_t>& f) {
              Frame fr;
              if (!DecodeFrame(f.data(), f.size(), fr))
                  return false;
              for (auto& d : fr.datagrams)
                  d.wkc = 1;
              f = EncodeFrame(fr);
              return true;
          })
    {
        const int fd = peer.masterFd;
        SetTransportFactory([fd](const std::string&, std::string*) { return AdoptSocket(fd); });
        EXPECT_GT(ec_init("peer"), 0);
    }
    // The body runs before the member peer is destroyed, so the master lets go of its line while
    // the other end still exists.
    ~EchoLine()
    {
        ec_close();
        SetTransportFactory(nullptr);
    }
    ecattest::RawPeer peer;
};

} // namespace

TEST(EcatFrame, MasterFramesMatchHandMadeBytes)
{
    EchoLine line;
    uint16_t type = 0;
    EXPECT_EQ(ec_BRD(0, 0x0000, 2, &type, EC_TIMEOUTSAFE), 1);
    const uint8_t station[2] = {0x01, 0x10};
    // Position 2 goes out as 0xFFFF, which is 1 - 2 in 16 bits: a slave adds one in passing, so
    // the second slave is the one that sees zero.
    EXPECT_EQ(ec_APWR(AutoIncAddress(2), 0x0010, 2, station, EC_TIMEOUTSAFE), 1);
    // The expected frame has zeros in its data field although this buffer is never set, so a read
    // has to send zeros and not the caller's bytes.
    uint8_t status[2];
    EXPECT_EQ(ec_FPRD(0x1001, 0x0130, 2, status, EC_TIMEOUTSAFE), 1);

    std::vector<uint8_t> brd = Header(14);
    brd.insert(brd.end(),
               {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    std::vector<uint8_t> apwr = Header(14);
    apwr.insert(apwr.end(),
                {0x02, 0x01, 0xFF, 0xFF, 0x10, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00});
    std::vector<uint8_t> fprd = Header(14);
    fprd.insert(fprd.end(),
                {0x04, 0x02, 0x01, 0x10, 0x30, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

    // These are the frames before the echo raised the working counter, so each datagram still ends
    // in 0x00, 0x00. Its second byte is the index, which runs 0, 1, 2 over the three calls.
    const auto got = line.peer.Received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], Padded(brd));
    EXPECT_EQ(got[1], Padded(apwr));
    EXPECT_EQ(got[2], Padded(fprd));
}

TEST(EcatFrame, EncodeDecodeKeepsEveryField)
{
    Frame f;
    f.src[5] = 7;
    Datagram a;
    a.cmd = EC_CMD_FPWR;
    a.index = 9;
    a.adp = 0x1003;
    a.ado = 0x0120;
    a.irq = 0x1234;
    a.data = {1, 2, 3};
    a.wkc = 5;
    Datagram b = a;
    b.cmd = EC_CMD_APRD;
    b.circulating = true;
    b.data.assign(200, 0xAB);
    f.datagrams = {a, b};
    const auto bytes = EncodeFrame(f);
    // The sum is 243, well above the 60-byte minimum, so padding cannot blur the exact size.
    ASSERT_EQ(bytes.size(), 14 + 2 + (10 + 3 + 2) + (10 + 200 + 2));
    EXPECT_EQ(bytes[14 + 2 + 7] & 0x80, 0x80); // more-follows on the first datagram only

    Frame back;
    ASSERT_TRUE(DecodeFrame(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.datagrams.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Datagram& x = f.datagrams[size_t(i)];
        const Datagram& y = back.datagrams[size_t(i)];
        EXPECT_EQ(y.cmd, x.cmd);
        EXPECT_EQ(y.index, x.index);
        EXPECT_EQ(y.adp, x.adp);
        EXPECT_EQ(y.ado, x.ado);
        EXPECT_EQ(y.irq, x.irq);
        EXPECT_EQ(y.circulating, x.circulating);
        EXPECT_EQ(y.data, x.data);
        EXPECT_EQ(y.wkc, x.wkc);
    }
    EXPECT_EQ(back.src[5], 7);
}

TEST(EcatFrame, MalformedFramesAreRefused)
{
    Frame f;
    Datagram d;
    d.cmd = EC_CMD_BRD;
    d.data = {0, 0};
    f.datagrams = {d};
    const auto good = EncodeFrame(f);

    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // The good frame has EtherCAT length 14 in bytes 14 and 15, and its datagram header starts at
    // byte 16. Each case breaks one rule in a fresh copy: 0xFF, 0x17 claims 2047 bytes, for
    // example, and a length of 4 cannot hold even the 10-byte datagram header.
    const Case cases[] = {
        {"truncated to the Ethernet header", [](auto& b) { b.resize(14); }},
        {"foreign EtherType", [](auto& b) { b[13] = 0x00; }},
        {"header type 4", [](auto& b) { b[15] = uint8_t((b[15] & 0x0F) | 0x40); }},
        {"EtherCAT length past the end", [](auto& b) { b[14] = 0xFF, b[15] = 0x17; }},
        {"datagram length past the EtherCAT length", [](auto& b) { b[16 + 6] = 0x40; }},
        {"more-follows with nothing after", [](auto& b) { b[16 + 7] |= 0x80; }},
        {"EtherCAT length shorter than a datagram", [](auto& b) { b[14] = 4; }},
    };
    for (const Case& c : cases) {
        auto b = good;
        c.spoil(b);
        Frame out;
        std::string reason;
        EXPECT_FALSE(DecodeFrame(b.data(), b.size(), out, &reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
    Frame out;
    EXPECT_TRUE(DecodeFrame(good.data(), good.size(), out));
}

TEST(EcatFrame, ReplyWithForeignIndexIsIgnored)
{
    ecattest::RawPeer peer([](std::vector<uint8_t>& f) {
        f[14 + 2 + 1] ^= 0x5A; // another datagram's index
        return true;
    });
    const int fd = peer.masterFd;
    SetTransportFactory([fd](const std::string&, std::string*) { return AdoptSocket(fd); });
    ASSERT_GT(ec_init("peer"), 0);
    uint16_t v = 0;
    // The altered reply is otherwise well formed and carries working counter 0. Taking it would
    // return 0, so EC_NOFRAME shows that it was passed over until the time-out.
    EXPECT_EQ(ec_BRD(0, 0, 2, &v, EC_TIMEOUTRET), EC_NOFRAME);
    ec_close();
    SetTransportFactory(nullptr);
}
