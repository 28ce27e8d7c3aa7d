#include "trace/BmpFile.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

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

void Put16(BYTE* p, WORD v)
{
    qToLittleEndian<quint16>(v, p);
}
void Put32(BYTE* p, DWORD v)
{
    qToLittleEndian<quint32>(v, p);
}

std::vector<BYTE> HeaderBytes(const BITMAPINFO& info)
{
    const BITMAPINFOHEADER& h = info.bmiHeader;
    std::vector<BYTE> out(40 + h.biClrUsed * 4);
    BYTE* p = out.data();
    Put32(p + 0, h.biSize);
    Put32(p + 4, static_cast<DWORD>(h.biWidth));
    Put32(p + 8, static_cast<DWORD>(h.biHeight));
    Put16(p + 12, h.biPlanes);
    Put16(p + 14, h.biBitCount);
    Put32(p + 16, h.biCompression);
    Put32(p + 20, h.biSizeImage);
    Put32(p + 24, static_cast<DWORD>(h.biXPelsPerMeter));
    Put32(p + 28, static_cast<DWORD>(h.biYPelsPerMeter));
    Put32(p + 32, h.biClrUsed);
    Put32(p + 36, h.biClrImportant);
    if (h.biClrUsed)
        std::memcpy(p + 40, info.bmiColors, h.biClrUsed * 4);
    return out;
}

// Rows bottom-up as the header describes them; false for a depth the surfaces never have.
bool ReadBits(const QImage& image, const BITMAPINFOHEADER& h, BYTE* bits)
{
    const int w = h.biWidth, rows = h.biHeight;
    if (image.width() != w || image.height() != rows)
        return false;
    const int stride = ((h.biBitCount * w + 31) / 32) * 4;
    if (h.biBitCount == 32) {
        const QImage src = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rows; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            BYTE* out = bits + size_t(rows - 1 - y) * size_t(stride);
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
            BYTE* out = bits + size_t(rows - 1 - y) * size_t(stride);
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

int BitmapInfoBlockSize(int colourBits)
{
    if (colourBits < 24)
        return 40 + (1 << colourBits) * 4;
    return colourBits == 24 ? 40 : 44;
}

QString WriteBmpFile(const QString& path, const QImage& image, const BITMAPINFO& info)
{
    const BITMAPINFOHEADER& h = info.bmiHeader;
    std::unique_ptr<BYTE, FreeDeleter> bits(
        static_cast<BYTE*>(std::calloc(h.biSizeImage ? h.biSizeImage : 1, 1)));
    if (!bits)
        return QStringLiteral("Unable to allocate memory for saving bitmap");
    if (!ReadBits(image, h, bits.get()))
        return QStringLiteral("Unable to retrieve colour table when saving bitmap");

    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("Unable to open the file when saving bitmap");

    const std::vector<BYTE> header = HeaderBytes(info);
    BYTE fileHeader[14] = {};
    const DWORD offset = 14 + DWORD(header.size());
    Put16(fileHeader + 0, 0x4D42);
    Put32(fileHeader + 2, offset + h.biSizeImage);
    Put16(fileHeader + 6, 0);
    Put16(fileHeader + 8, 0);
    Put32(fileHeader + 10, offset);

    QString failure;
    if (!WriteAll(fd, fileHeader, sizeof fileHeader))
        failure = QStringLiteral("Unable to write file header when saving bitmap");
    else if (!WriteAll(fd, header.data(), header.size()))
        failure = QStringLiteral("Unable to write bitmap info");
    else if (!WriteAll(fd, bits.get(), h.biSizeImage))
        failure = QStringLiteral("Unable to write colour indices when saving bitmap");
    if (::close(fd) != 0 && failure.isEmpty())
        failure = QStringLiteral("Unable to close file handle when saving bitmap");
    return failure;
}

} // namespace wavrel

BITMAPINFO* BuildBitmapInfoStruct(LONG width, LONG height, WORD planes, WORD bitsPixel)
{
    if (width <= 0 || height <= 0 || planes == 0 || bitsPixel == 0)
        return nullptr;
    const int c = wavrel::NormalisedColourBits(planes, bitsPixel);
    const long long imageSize = ((c * static_cast<long long>(width) + 31) / 32) * 4 * height;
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
    std::free(info);
}
