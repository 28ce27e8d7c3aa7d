#pragma once
// What every Windows .bmp writer of the tree shares: the 14-byte file header, the 40-byte
// BITMAPINFOHEADER, the row stride and the failure texts, all little-endian on disk.
#include <QString>

#include <array>
#include <cstdint>

namespace platform {

constexpr std::uint32_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;

// The steps of writing a bitmap that can fail, each with its own text.
enum class BmpFailure
{
    None,
    NoBitmapInfo,
    NoMemory,
    NoColourTable,
    OpenFailed,
    FileHeaderFailed,
    InfoHeaderFailed,
    PixelsFailed,
    CloseFailed
};

// The message the user sees ("" for None); English in both languages.
QString BmpFailureText(BmpFailure failure);

// Bytes per row: width x bits per pixel, padded to a multiple of 4 bytes.
std::uint64_t BmpRowStride(std::uint32_t width, std::uint32_t bitsPerPixel);

// "BM", the file size (pixelOffset + imageSize), two reserved words, the offset of the pixels.
std::array<char, kBmpFileHeaderSize> BmpFileHeader(std::uint32_t pixelOffset, std::uint32_t imageSize);

struct BmpInfoFields
{
    std::uint32_t size = kBmpInfoHeaderSize;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive: rows bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0; // BI_RGB
    std::uint32_t imageSize = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

std::array<char, kBmpInfoHeaderSize> BmpInfoHeader(const BmpInfoFields& fields);

} // namespace platform
