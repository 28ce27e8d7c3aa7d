/*
 * Builds the two headers of a BMP file as byte arrays, computes the row size and words the failure
 * messages. Fields are placed at fixed offsets one byte at a time, so the result depends on
 * neither struct padding nor the byte order of the machine.
 */
#include "platform/BmpFormat.h"

namespace platform {

namespace {

// Low byte first, as BMP requires: 0x1234 is stored as 34 12.
void Put16(char* p, std::uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void Put32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QString BmpFailureText(BmpFailure failure)
{
    switch (failure) {
    case BmpFailure::None:
        return {};
    case BmpFailure::NoBitmapInfo:
        return QStringLiteral("Unable to retrieve colour format, width and height of bitmap");
    case BmpFailure::NoMemory:
        return QStringLiteral("Unable to allocate memory for saving bitmap");
    case BmpFailure::NoColourTable:
        return QStringLiteral("Unable to retrieve colour table when saving bitmap");
    case BmpFailure::OpenFailed:
        return QStringLiteral("Unable to open the file when saving bitmap");
    case BmpFailure::FileHeaderFailed:
        return QStringLiteral("Unable to write file header when saving bitmap");
    case BmpFailure::InfoHeaderFailed:
        return QStringLiteral("Unable to write bitmap info");
    case BmpFailure::PixelsFailed:
        return QStringLiteral("Unable to write colour indices when saving bitmap");
    case BmpFailure::CloseFailed:
        return QStringLiteral("Unable to close file handle when saving bitmap");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::uint64_t BmpRowStride(std::uint32_t width, std::uint32_t bitsPerPixel)
{
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3
    // words, so 12 bytes. Widening first keeps the product from overflowing 32 bits.
    return (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
}

std::array<char, kBmpFileHeaderSize> BmpFileHeader(std::uint32_t pixelOffset, std::uint32_t imageSize)
{
    std::array<char, kBmpFileHeaderSize> out{};
    out[0] = 'B';
    out[1] = 'M';
    // The total file size, so pixelOffset must already count both headers and any colour table.
    Put32(&out[2], pixelOffset + imageSize);
    Put16(&out[6], 0);
    Put16(&out[8], 0);
    Put32(&out[10], pixelOffset);
    return out;
}

std::array<char, kBmpInfoHeaderSize> BmpInfoHeader(const BmpInfoFields& f)
{
    std::array<char, kBmpInfoHeaderSize> out{};
    char* p = out.data();
    Put32(p + 0, f.size);
    Put32(p + 4, std::uint32_t(f.width));
    // The cast keeps the bit pattern of a negative height, which marks a top-down bitmap.
    Put32(p + 8, std::uint32_t(f.height));
    Put16(p + 12, f.planes);
    Put16(p + 14, f.bitCount);
    Put32(p + 16, f.compression);
    Put32(p + 20, f.imageSize);
    Put32(p + 24, std::uint32_t(f.xPelsPerMeter));
    Put32(p + 28, std::uint32_t(f.yPelsPerMeter));
    Put32(p + 32, f.clrUsed);
    Put32(p + 36, f.clrImportant);
    return out;
}

} // namespace platform
