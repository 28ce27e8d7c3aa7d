// .frf result files: the reader takes any bytes without overrunning its arrays, and what it read
// formats to a text that reads and formats the same again.
#include "frf/FrfFile.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCapacity = 32768;

// The curve arrays live across inputs: a fresh 768 KiB per input would cost more than the reading.
struct Curve
{
    int rate = 0, amplitude = 0, mode = 0, n = 0;
    std::vector<double> f = std::vector<double>(kCapacity), p = std::vector<double>(kCapacity),
                        g = std::vector<double>(kCapacity);
    std::size_t used = 0; // entries an earlier input may have written or formatted
    // Zeros as the callers clear before a read, so nothing of an earlier input shows.
    frf::FrfReadResult Parse(const QByteArray& bytes)
    {
        std::fill_n(f.begin(), used, 0.0);
        std::fill_n(p.begin(), used, 0.0);
        std::fill_n(g.begin(), used, 0.0);
        const frf::FrfReadResult r =
            frf::ParseScopeData(bytes, &rate, &amplitude, &mode, &n, f.data(), p.data(), g.data(), kCapacity);
        // Each value takes a character and a separator at least.
        used = std::min<std::size_t>(kCapacity,
                                     std::max<std::size_t>(static_cast<std::size_t>(bytes.size()) / 2 + 1,
                                                           r == frf::FrfReadResult::Ok ? std::size_t(n) : 0));
        return r;
    }
    QByteArray Format() const
    {
        return frf::FormatScopeData(rate, amplitude, mode, f.data(), p.data(), g.data(), n);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Curve c, d;
    if (c.Parse(kvfuzz::Bytes(data, size)) != frf::FrfReadResult::Ok)
        return 0;
    KV_FUZZ_CHECK(c.n >= 0 && c.n <= kCapacity);
    const QByteArray once = c.Format();
    KV_FUZZ_CHECK(d.Parse(once) == frf::FrfReadResult::Ok);
    KV_FUZZ_CHECK(d.rate == c.rate && d.amplitude == c.amplitude && d.mode == c.mode && d.n == c.n);
    KV_FUZZ_CHECK(d.Format() == once);
    return 0;
}
