// .frf result files: the reader takes any file without overrunning its arrays, and what it read
// writes back to a file that reads and writes the same again.
#include "frf/FrfFile.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <vector>

namespace {

constexpr int kCapacity = 32768;

struct Curve
{
    int rate = 0, amplitude = 0, mode = 0, n = 0;
    std::vector<double> f = std::vector<double>(kCapacity), p = std::vector<double>(kCapacity),
                        g = std::vector<double>(kCapacity);
};

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString in = kvfuzz::WriteScratch(QStringLiteral("in.frf"), data, size);
    Curve c;
    const auto r = frf::ReadScopeDataFile(in, &c.rate, &c.amplitude, &c.mode, &c.n, c.f.data(), c.p.data(),
                                          c.g.data(), kCapacity);
    if (r != frf::FrfReadResult::Ok)
        return 0;
    KV_FUZZ_CHECK(c.n >= 0 && c.n <= kCapacity);
    const QString once = kvfuzz::ScratchPath(QStringLiteral("once.frf"));
    KV_FUZZ_CHECK(
        frf::WriteDataToFile(once, c.rate, c.amplitude, c.mode, c.f.data(), c.p.data(), c.g.data(), c.n));
    Curve d;
    KV_FUZZ_CHECK(frf::ReadScopeDataFile(once, &d.rate, &d.amplitude, &d.mode, &d.n, d.f.data(), d.p.data(),
                                         d.g.data(), kCapacity) == frf::FrfReadResult::Ok);
    KV_FUZZ_CHECK(d.rate == c.rate && d.amplitude == c.amplitude && d.mode == c.mode && d.n == c.n);
    const QString twice = kvfuzz::ScratchPath(QStringLiteral("twice.frf"));
    KV_FUZZ_CHECK(
        frf::WriteDataToFile(twice, d.rate, d.amplitude, d.mode, d.f.data(), d.p.data(), d.g.data(), d.n));
    KV_FUZZ_CHECK(ReadBytes(once) == ReadBytes(twice));
    return 0;
}
