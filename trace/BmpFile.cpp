/*
 * Builds BMP header blocks and writes images as BMP files. BuildBitmapInfoStruct fixes the
 * dimensions, depth and byte count in a heap block, and WriteBmpFile takes its buffer size, pixel
 * conversion and file layout from those fields. Headers can be built for low depths too, but
 * pixels are converted only at 24 and 32 bits, so writing any other depth returns a failure text.
 * An empty string from WriteBmpFile means success.
 */
#include "trace/BmpFile.h"

#include "platform/BmpFormat.h"

#include <QFile>
#include <QImage>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace wavrel {

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

std::vector<BYTE> HeaderBytes(const BITMAPINFO& info)
{
    const BITMAPINFOHEADER& h = info.bmiHeader;
    platform::BmpInfoFields fields;
    fields.size = h.biSize;
    fields.width = h.biWidth;
    fields.height = h.biHeight;
    fields.planes = h.biPlanes;
    fields.bitCount = h.biBitCount;
    fields.compression = h.biCompression;
    fields.imageSize = h.biSizeImage;
    fields.xPelsPerMeter = h.biXPelsPerMeter;
    fields.yPelsPerMeter = h.biYPelsPerMeter;
    fields.clrUsed = h.biClrUsed;
    fields.clrImportant = h.biClrImportant;
    const auto infoHeader = platform::BmpInfoHeader(fields);
    // At 8 bits the 256 table entries add 1024 bytes. At 24 bits the count is 0 and the block ends
    // right after its header, so bmiColors must not be read.
    std::vector<BYTE> out(infoHeader.size() + h.biClrUsed * 4);
    std::memcpy(out.data(), infoHeader.data(), infoHeader.size());
    if (h.biClrUsed)
        std::memcpy(out.data() + infoHeader.size(), info.bmiColors, h.biClrUsed * 4);
    return out;
}

// Rows bottom-up as the header describes them; false for a depth the surfaces never have.
bool ReadBits(const QImage& image, const BITMAPINFOHEADER& h, BYTE* bits)
{
    const int w = h.biWidth, rows = h.biHeight;
    // The loops below index scan lines by the header's size, so an image of another size could be
    // read out of bounds.
    if (image.width() != w || image.height() != rows)
        return false;
    const size_t stride = size_t(platform::BmpRowStride(std::uint32_t(w), h.biBitCount));
    if (h.biBitCount == 32) {
        const QImage src = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rows; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            // The top row is stored last: of 3 rows, y = 0 goes to row 2 of the buffer.
            BYTE* out = bits + size_t(rows - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                out[4 * x + 0] = static_cast<BYTE>(qBlue(line[x]));
                out[4 * x + 1] = static_cast<BYTE>(qGreen(line[x]));
                out[4 * x + 2] = static_cast<BYTE>(qRed(line[x]));
                out[4 * x + 3] = 0;
            }
        }
        return true;
    }
    if (h.biBitCount == 24) {
        const QImage src = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rows; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            BYTE* out = bits + size_t(rows - 1 - y) * stride;
            // Three bytes per pixel may leave padding at the end of a row; it is not written here
            // and keeps the zeros of the caller's buffer.
            for (int x = 0; x < w; ++x) {
                out[3 * x + 0] = static_cast<BYTE>(qBlue(line[x]));
                out[3 * x + 1] = static_cast<BYTE>(qGreen(line[x]));
                out[3 * x + 2] = static_cast<BYTE>(qRed(line[x]));
            }
        }
        return true;
    }
    return false;
}

// Goes on after a partial write: if 4096 of 10000 bytes are taken, the next call offers the
// remaining 5904. An interrupted call is repeated, while a result of zero counts as failure so
// that the loop cannot spin.
bool WriteAll(int fd, const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

// Rounds the total depth up to one a BMP can have: 1 plane of 15 bits gives 16, 4 planes of 1 bit
// give 4, and anything above 24 gives 32.
int NormalisedColourBits(int planes, int bitsPixel)
{
    const int c = planes * bitsPixel;
    if (c == 1)
        return 1;
    if (c <= 4)
        return 4;
    if (c <= 8)
        return 8;
    if (c <= 16)
        return 16;
    if (c <= 24)
        return 24;
    return 32;
}

// Header plus colour table in bytes: 48 for 1 bit, 1064 for 8 bits, 40 for 24 bits. At 32 bits the
// 44 bytes leave room for one entry, though biClrUsed stays 0.
int BitmapInfoBlockSize(int colourBits)
{
    if (colourBits < 24)
        return 40 + (1 << colourBits) * 4;
    return colourBits == 24 ? 40 : 44;
}

QString WriteBmpFile(const QString& path, const QImage& image, const BITMAPINFO& info)
{
    const BITMAPINFOHEADER& h = info.bmiHeader;
    // At least one byte is requested, because calloc may return null for a size of zero and that
    // would be reported as lack of memory.
    std::unique_ptr<BYTE, FreeDeleter> bits(
        static_cast<BYTE*>(std::calloc(h.biSizeImage ? h.biSizeImage : 1, 1)));
    if (!bits)
        return platform::BmpFailureText(platform::BmpFailure::NoMemory);
    // Converted before the file is opened, because O_TRUNC empties an existing file; an
    // unsupported depth thus leaves it untouched.
    if (!ReadBits(image, h, bits.get()))
        return platform::BmpFailureText(platform::BmpFailure::NoColourTable);

    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return platform::BmpFailureText(platform::BmpFailure::OpenFailed);

    const std::vector<BYTE> header = HeaderBytes(info);
    // The first argument is the offset of the pixels: 14 + 40 = 54 when there is no colour table.
    const auto fileHeader =
        platform::BmpFileHeader(platform::kBmpFileHeaderSize + DWORD(header.size()), h.biSizeImage);

    QString failure;
    if (!WriteAll(fd, fileHeader.data(), fileHeader.size()))
        failure = platform::BmpFailureText(platform::BmpFailure::FileHeaderFailed);
    else if (!WriteAll(fd, header.data(), header.size()))
        failure = platform::BmpFailureText(platform::BmpFailure::InfoHeaderFailed);
    else if (!WriteAll(fd, bits.get(), h.biSizeImage))
        failure = platform::BmpFailureText(platform::BmpFailure::PixelsFailed);
    // Closing can report a delayed write error, but an earlier failure keeps its own text.
    if (::close(fd) != 0 && failure.isEmpty())
        failure = platform::BmpFailureText(platform::BmpFailure::CloseFailed);
    return failure;
}

} // namespace wavrel

BITMAPINFO* BuildBitmapInfoStruct(LONG width, LONG height, WORD planes, WORD bitsPixel)
{
    if (width <= 0 || height <= 0 || planes == 0 || bitsPixel == 0)
        return nullptr;
    const int c = wavrel::NormalisedColourBits(planes, bitsPixel);
    // Multiplied in 64 bits: 30000 by 30000 pixels at 32 bits make 3,600,000,000 bytes, which the
    // limit below refuses instead of letting the product wrap.
    const long long imageSize =
        static_cast<long long>(platform::BmpRowStride(DWORD(width), DWORD(c))) * height;
    if (imageSize > 0x7FFFFFFF)
        return nullptr;
    auto* info = static_cast<BITMAPINFO*>(std::calloc(1, size_t(wavrel::BitmapInfoBlockSize(c))));
    if (!info)
        return nullptr;
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = planes;
    h.biBitCount = bitsPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(imageSize);
    h.biClrUsed = c < 24 ? DWORD(1) << c : 0;
    return info;
}

void FreeBitmapInfoStruct(BITMAPINFO* info)
{
    // Pairs with the calloc in BuildBitmapInfoStruct, so delete must not be used on the block;
    // null is accepted.
    std::free(info);
}
