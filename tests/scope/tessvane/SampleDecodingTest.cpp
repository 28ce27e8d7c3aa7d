// The capture and stream decoders of every layout: word assembly, sign and scale, slot gating,
// bit-word slots and the ring rotation.
#include "scope/tessvane/SampleDecoding.h"

#include "tests/scope/tessvane/ScopeTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using namespace tessvane;
using tvscopetest::Entry;

namespace {
ScopeCaptureParams Params(int code, std::initializer_list<int> addresses)
{
    ScopeCaptureParams p;
    p.nType = code;
    int i = 0;
    for (int a : addresses)
        p.channels[i++] = Entry("", a);
    return p;
}

// A capture whose 16-bit words count up from 0 (each slot's words are their byte index / 2).
std::vector<BYTE> Counting16(size_t bytes)
{
    std::vector<BYTE> b(bytes);
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        b[i] = BYTE(i / 2);
        b[i + 1] = BYTE((i / 2) >> 8);
    }
    return b;
}
} // namespace

TEST(TvSampleDecoding, SamplesPerSlotFollowTheLayout)
{
    struct Case
    {
        int code;
        size_t counts[6]; // ChannelValues 1..4, BitWords 3, 4
    };
    const std::vector<BYTE> bytes(8192 + 1); // a trailing byte is ignored
    for (const Case& c :
         {Case{0, {1024, 1024, 1024, 1024, 0, 0}}, Case{1, {1024, 0, 1024, 1024, 0, 0}},
          Case{2, {1024, 0, 1024, 0, 0, 0}}, Case{3, {4096, 0, 0, 0, 0, 0}}, Case{4, {2048, 0, 0, 0, 0, 0}},
          Case{10, {512, 512, 512, 512, 0, 0}}, Case{7, {0, 0, 0, 0, 0, 0}}}) {
        ScopeSampleStores out;
        DecodeScopeSamples(Params(c.code, {130, 131, 133, 186}), bytes, 0, 0, out);
        const size_t got[6] = {out.ChannelValues(1).size(), out.ChannelValues(2).size(),
                               out.ChannelValues(3).size(), out.ChannelValues(4).size(),
                               out.BitWords(3).size(),      out.BitWords(4).size()};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(got[k], c.counts[k]) << "code " << c.code << " store " << k;
    }
}

TEST(TvSampleDecoding, WordsSignsAndScale)
{
    // Layout 1: CH1 32-bit at 0, CH3 16-bit at 4n, CH4 16-bit at 6n; n = 2.
    std::vector<BYTE> b = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, // CH1
                           0x34, 0x12, 0xFF, 0xFF,                         // CH3
                           0xFF, 0xFF, 0x00, 0x80};                        // CH4
    ScopeCaptureParams p = Params(1, {130, 0, 133, 186});
    ScopeSampleStores unsignedOut;
    DecodeScopeSamples(p, b, 0, 0, unsignedOut);
    EXPECT_EQ(unsignedOut.ChannelValues(1), (std::vector<double>{double(0x12345678), 4294967295.0}));
    EXPECT_EQ(unsignedOut.ChannelValues(3), (std::vector<double>{double(0x1234), 65535}));
    EXPECT_EQ(unsignedOut.ChannelValues(4), (std::vector<double>{65535, 32768}));

    for (CChannelInfo& c : p.channels) {
        c.nSign = 1;
        c.dScale = 0.01;
    }
    ScopeSampleStores signedOut;
    DecodeScopeSamples(p, b, 0, 0, signedOut);
    EXPECT_DOUBLE_EQ(signedOut.ChannelValues(1)[1], -0.01);
    EXPECT_DOUBLE_EQ(signedOut.ChannelValues(3)[1], -0.01);
    EXPECT_DOUBLE_EQ(signedOut.ChannelValues(4)[1], -327.68);
}

TEST(TvSampleDecoding, BitWordSlotsAndGating)
{
    const std::vector<BYTE> bytes = Counting16(64);
    // CH3 on the DI word in layout 0: raw words to BitWords 3 only.
    ScopeSampleStores di;
    DecodeScopeSamples(Params(0, {130, 0, 1, 0}), bytes, 0, 0, di);
    EXPECT_EQ(di.BitWords(3), (std::vector<unsigned>{16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_TRUE(di.ChannelValues(3).empty());
    EXPECT_TRUE(di.ChannelValues(2).empty());
    EXPECT_TRUE(di.BitWords(4).empty());
    EXPECT_EQ(di.ChannelValues(1).size(), 8u);

    // Layout 2 with CH1 empty decodes nothing, its CH3 slot included.
    ScopeSampleStores none;
    DecodeScopeSamples(Params(2, {0, 0, 133, 0}), bytes, 0, 0, none);
    EXPECT_TRUE(none.ChannelValues(1).empty());
    EXPECT_TRUE(none.ChannelValues(3).empty());
    // ... while the stream's layout 2 goes by CH3's own address.
    ScopeSampleStores stream;
    const std::vector<BYTE> payload = Counting16(128);
    DecodeStreamPayload(Params(7, {0, 0, 133, 0}), payload.data(), stream);
    EXPECT_TRUE(stream.ChannelValues(1).empty());
    EXPECT_EQ(stream.ChannelValues(3).size(), 16u);

    // Layouts 3 and 4 read CH1 even when it is empty.
    for (int code : {3, 4, 8, 9}) {
        ScopeSampleStores ch1;
        if (code < 5)
            DecodeScopeSamples(Params(code, {0}), bytes, 0, 0, ch1);
        else
            DecodeStreamPayload(Params(code, {0}), payload.data(), ch1);
        EXPECT_FALSE(ch1.ChannelValues(1).empty()) << code;
    }
}

TEST(TvSampleDecoding, RingRotationStartsAtTheOldestSample)
{
    // Layout 0, n = 1024: the first decoded word is raw sample first.
    struct Case
    {
        int end, offset;
        unsigned first;
    };
    const std::vector<BYTE> bytes = Counting16(8192);
    for (const Case& c :
         {Case{10, 4, 6}, Case{4, 10, 1018}, Case{300, 300, 0}, Case{1024, 4, 0}, Case{-1, 4, 0}}) {
        ScopeSampleStores out;
        DecodeScopeSamples(Params(0, {130, 131, 1, 2}), bytes, c.end, c.offset, out);
        ASSERT_EQ(out.ChannelValues(1).size(), 1024u);
        EXPECT_EQ(out.ChannelValues(1).front(), c.first) << c.end << "/" << c.offset;
        // The same k for every slot: CH2 starts at its block's word 1024 + k, the DO slot at 3072 + k.
        EXPECT_EQ(out.ChannelValues(2).front(), 1024 + c.first) << c.end << "/" << c.offset;
        EXPECT_EQ(out.BitWords(4).front(), 3072 + c.first) << c.end << "/" << c.offset;
    }
}

TEST(TvSampleDecoding, StreamPayloadsInPayloadOrder)
{
    const std::vector<BYTE> payload = Counting16(128);
    struct Case
    {
        int code, perFrame, ch2;
    };
    for (const Case& c :
         {Case{5, 16, 16}, Case{6, 16, 0}, Case{7, 16, 0}, Case{8, 64, 0}, Case{9, 32, 0}, Case{11, 8, 8}}) {
        EXPECT_EQ(StreamSamplesPerFrame(c.code), c.perFrame);
        ScopeSampleStores out;
        DecodeStreamPayload(Params(c.code, {130, 131, 133, 186}), payload.data(), out);
        EXPECT_EQ(out.ChannelValues(1).size(), size_t(c.perFrame)) << c.code;
        EXPECT_EQ(out.ChannelValues(2).size(), size_t(c.ch2)) << c.code;
    }
    ScopeSampleStores out;
    DecodeStreamPayload(Params(5, {130, 131, 133, 186}), payload.data(), out);
    EXPECT_EQ(out.ChannelValues(1).front(), 0);
    EXPECT_EQ(out.ChannelValues(4).back(), 63);
    // A trigger code on the stream, or a stream code on a capture, decodes nothing.
    ScopeSampleStores empty;
    DecodeStreamPayload(Params(0, {130}), payload.data(), empty);
    DecodeScopeSamples(Params(5, {130}), payload, 0, 0, empty);
    EXPECT_TRUE(empty.ChannelValues(1).empty());
    EXPECT_EQ(StreamSamplesPerFrame(10), 0);
}

TEST(TvSampleDecoding, LayoutCodesAndSlots)
{
    for (int layout = 0; layout < 6; ++layout) {
        EXPECT_EQ(TriggerDecoderCode(layout), layout == 5 ? 10 : layout);
        EXPECT_EQ(ContinuousDecoderCode(layout), layout == 5 ? 11 : layout + 5);
    }
    EXPECT_EQ(TriggerDecoderCode(6), -1);
    const char* carried[6] = {"1111", "1011", "1010", "1000", "1000", "1111"};
    for (int layout = 0; layout < 6; ++layout)
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(LayoutCarriesSlot(layout, slot), carried[layout][slot] == '1') << layout << "/" << slot;
}
