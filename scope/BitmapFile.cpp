/*
 * Turns an image into a 24-bit .bmp, preparing both headers and all rows in memory before the
 * first byte goes out, so a size or memory failure leaves the device untouched.
 * SaveBitmapShowingFailure calls WriteBitmapFile, which runs WriteBitmap on a QSaveFile. The
 * result of the step that failed travels back up unchanged and selects the message shown.
 */
#include "BitmapFile.h"

#include "platform/BmpFormat.h"
#include "platform/UserPrompt.h"

#include <QIODevice>
#include <QSaveFile>

#include <cstdint>
#include <new>
#include <vector>

namespace scope {

namespace {

bool WriteAll(QIODevice& device, const char* data, qint64 size)
{
    // A short write counts as a failure, just like the -1 of a device error.
    return device.write(data, size) == size;
}

// The results name the same steps as the shared failures, in the same order.
static_assert(int(BitmapResult::Ok) == int(platform::BmpFailure::None));
// BitmapResultText casts by number, so an entry added to just one of the enums must stop the
// build; it would shift this last value.
static_assert(int(BitmapResult::CloseFailed) == int(platform::BmpFailure::CloseFailed));

} // namespace

QString BitmapResultText(BitmapResult result)
{
    return platform::BmpFailureText(static_cast<platform::BmpFailure>(result));
}

BitmapResult WriteBitmap(const QImage& image, QIODevice& device)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return BitmapResult::NoBitmapInfo;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return BitmapResult::NoColourTable;

    const std::uint32_t width = std::uint32_t(rgb.width());
    const std::uint32_t height = std::uint32_t(rgb.height());
    // Rows in the format are padded to a multiple of four bytes: 3 pixels take 12 bytes, not 9.
    // The sizes are computed in 64 bits so the product cannot wrap before the check below.
    const std::uint64_t stride64 = platform::BmpRowStride(width, 24);
    const std::uint64_t imageSize64 = stride64 * height;
    constexpr std::uint32_t headers = platform::kBmpFileHeaderSize + platform::kBmpInfoHeaderSize;
    // Keeps headers plus pixels within a signed 32-bit size, which makes the narrowing casts that
    // follow lossless.
    if (imageSize64 > 0x7FFFFFFFu - headers)
        return BitmapResult::NoMemory;
    const std::uint32_t stride = std::uint32_t(stride64);
    const std::uint32_t imageSize = std::uint32_t(imageSize64);

    const auto header = platform::BmpFileHeader(headers, imageSize); // no colour table at 24 bits
    platform::BmpInfoFields fields;
    fields.width = std::int32_t(width);
    fields.height = std::int32_t(height);
    fields.bitCount = 24;
    fields.imageSize = imageSize;
    const auto info = platform::BmpInfoHeader(fields);

    std::vector<char> pixels;
    try {
        // The zero fill also sets the padding bytes at the end of each row, which the copy loop
        // never writes.
        pixels.assign(imageSize, 0);
    } catch (const std::bad_alloc&) {
        return BitmapResult::NoMemory;
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        // The file starts with the bottom row: at height 3, rows 0, 1, 2 take image rows 2, 1, 0.
        const uchar* src = rgb.constScanLine(int(height - 1 - row));
        char* dst = pixels.data() + std::size_t(row) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            // Format_RGB888 holds red, green, blue; the file wants blue, green, red, so the outer
            // two bytes swap.
            dst[3 * x] = char(src[3 * x + 2]);
            dst[3 * x + 1] = char(src[3 * x + 1]);
            dst[3 * x + 2] = char(src[3 * x]);
        }
    }

    if (!WriteAll(device, header.data(), qint64(header.size())))
        return BitmapResult::FileHeaderFailed;
    if (!WriteAll(device, info.data(), qint64(info.size())))
        return BitmapResult::InfoHeaderFailed;
    if (!WriteAll(device, pixels.data(), qint64(pixels.size())))
        return BitmapResult::PixelsFailed;
    return BitmapResult::Ok;
}

BitmapResult WriteBitmapFile(const QImage& image, const QString& path)
{
    // Checked before opening, so an empty picture creates no temporary.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return BitmapResult::NoBitmapInfo;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return BitmapResult::OpenFailed;
    const BitmapResult result = WriteBitmap(image, file);
    if (result != BitmapResult::Ok) {
        file.cancelWriting();
        return result;
    }
    // The temporary replaces the target only here, and a late write error can first show up at
    // this point.
    if (!file.commit())
        return BitmapResult::CloseFailed;
    return BitmapResult::Ok;
}

bool SaveBitmapShowingFailure(const QImage& image, const QString& path, QWidget* owner)
{
    BitmapResult result = BitmapResult::NoBitmapInfo;
    if (!image.isNull() && image.width() > 0 && image.height() > 0)
        result = WriteBitmapFile(image, path);
    if (result == BitmapResult::Ok)
        return true;
    platform::MessageBox(owner, BitmapResultText(result), QString(), MB_OK | MB_ICONERROR);
    return false;
}

} // namespace scope
