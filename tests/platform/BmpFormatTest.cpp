/*
 * Compares the BMP header builders, the row stride and the failure texts with literal expected
 * values, without writing a picture.
 */
#include "platform/BmpFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

TEST(BmpFormat, HeadersOfA24BitPictureAreTheStandardBytes)
{
    // 5 x 3 at 24 bits: 15 bytes a row padded to 16, 48 bytes of pixels after 54 bytes of headers.
    ASSERT_EQ(BmpRowStride(5, 24), 16u);
    BmpInfoFields fields;
    fields.width = 5;
    fields.height = 3;
    fields.bitCount = 24;
    fields.imageSize = 48;
    // 54 + 48 = 102 is the \x66 in the size field, and 54 alone returns as the \x36 pixel offset.
    const auto file = BmpFileHeader(54, 48);
    const auto info = BmpInfoHeader(fields);
    const std::string bytes = std::string(file.begin(), file.end()) + std::string(info.begin(), info.end());
    // The explicit length keeps the zero bytes, since a plain C string would end at the first one.
    const std::string expected("BM\x66\0\0\0\0\0\0\0\x36\0\0\0"
                               "\x28\0\0\0\x05\0\0\0\x03\0\0\0\x01\0\x18\0\0\0\0\0\x30\0\0\0"
                               "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                               54);
    EXPECT_EQ(bytes, expected);
}

TEST(BmpFormat, RowsArePaddedToFourBytes)
{
    struct Case
    {
        std::uint32_t width, bits;
        std::uint64_t stride;
    };
    // 33 one-bit pixels need 5 bytes, padded to 8. The last case is 2^32 bytes, which no 32-bit
    // stride could hold.
    for (const Case& k : {Case{1, 1, 4}, Case{33, 1, 8}, Case{1, 24, 4}, Case{4, 24, 12}, Case{3, 32, 12},
                          Case{0x40000000u, 32, 0x100000000ull}})
        EXPECT_EQ(BmpRowStride(k.width, k.bits), k.stride) << k.width << " x " << k.bits;
}

TEST(BmpFormat, EveryFailureHasItsText)
{
    EXPECT_TRUE(BmpFailureText(BmpFailure::None).isEmpty());
    EXPECT_EQ(BmpFailureText(BmpFailure::InfoHeaderFailed), "Unable to write bitmap info");
    // Walks the enumerators by number, so they must stay contiguous between these two.
    for (int f = int(BmpFailure::NoBitmapInfo); f <= int(BmpFailure::CloseFailed); ++f)
        EXPECT_TRUE(BmpFailureText(BmpFailure(f)).startsWith("Unable to")) << f;
}
