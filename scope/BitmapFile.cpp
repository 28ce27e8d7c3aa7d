#include "BitmapFile.h"

#include <QIODevice>
#include <QSaveFile>

#include <cstdint>
#include <new>
#include <vector>

namespace scope {

namespace {

void Put16(std::vector<char>& out, std::uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool WriteAll(QIODevice& device, const char* data, qint64 size)
{
    return device.write(data, size) == size;
}

} // namespace

QString BitmapResultText(BitmapResult result)
{
    switch (result) {
    case BitmapResult::Ok:
        return {};
    case BitmapResult::NoBitmapInfo:
        return QStringLiteral("Unable to retrieve colour format, width and height of bitmap");
    case BitmapResult::NoMemory:
        return QStringLiteral("Unable to allocate memory for saving bitmap");
    case BitmapResult::NoColourTable:
        return QStringLiteral("Unable to retrieve colour table when saving bitmap");
    case BitmapResult::OpenFailed:
        return QStringLiteral("Unable to open the file when saving bitmap");
    case BitmapResult::FileHeaderFailed:
        return QStringLiteral("Unable to write file header when saving bitmap");
    case BitmapResult::InfoHeaderFailed:
        return QStringLiteral("Unable to write bitmap info");
    case BitmapResult::PixelsFailed:
        return QStringLiteral("Unable to write colour indices when saving bitmap");
    case BitmapResult::CloseFailed:
        return QStringLiteral("Unable to close file handle when saving bitmap");
    }
    return {};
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
    const std::uint32_t stride = ((width * 24 + 31) & ~31u) / 8;
    const std::uint64_t imageSize64 = std::uint64_t(stride) * height;
    if (imageSize64 > 0x7FFFFFFFu - 54u)
        return BitmapResult::NoMemory;
    const std::uint32_t imageSize = std::uint32_t(imageSize64);

    std::vector<char> header;
    header.reserve(54);
    header.push_back('B');
    header.push_back('M');
    Put32(header, 14 + 40 + imageSize); // no colour table at 24 bits
    Put16(header, 0);
    Put16(header, 0);
    Put32(header, 14 + 40);
    std::vector<char> info;
    info.reserve(40);
    Put32(info, 40);
    Put32(info, width);
    Put32(info, height); // positive: rows bottom-up
    Put16(info, 1);
    Put16(info, 24);
    Put32(info, 0); // BI_RGB
    Put32(info, imageSize);
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);

    std::vector<char> pixels;
    try {
        pixels.assign(imageSize, 0);
    } catch (const std::bad_alloc&) {
        return BitmapResult::NoMemory;
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        const uchar* src = rgb.constScanLine(int(height - 1 - row));
        char* dst = pixels.data() + std::size_t(row) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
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
    if (!file.commit())
        return BitmapResult::CloseFailed;
    return BitmapResult::Ok;
}

} // namespace scope
