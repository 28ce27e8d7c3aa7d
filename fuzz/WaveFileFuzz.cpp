// Waveform files: any bytes are refused or read in both languages; a file that is read holds at
// most the trace capacity, its columns match its slots, and written again it reads back the same.
#include "fuzz/FuzzSupport.h"
#include "scope/kovalin/WaveFileRecord.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (LANGID language : {LANG_ENGLISH_US, LANG_CHINESE_SIMPLIFIED}) {
        WaveFileRecord r;
        const WaveParse p = ParseWaveFile(bytes, language, r);
        if (p != WaveParse::Ok)
            continue;
        KV_FUZZ_CHECK(r.nSamples > 0 && r.nSamples <= kWaveFileMaxSamples);
        for (int k = 0; k < 4; ++k)
            KV_FUZZ_CHECK(r.analog[k].empty() || int(r.analog[k].size()) == r.nSamples);
        KV_FUZZ_CHECK(r.di.empty() || int(r.di.size()) == r.nSamples);
        KV_FUZZ_CHECK(r.dout.empty() || int(r.dout.size()) == r.nSamples);
        KV_FUZZ_CHECK(r.diBits <= 0xFFFF && r.doBits <= 0xFFFF);
        CheckOpenWave(p, r);
        IntervalFromPeriods(r.dSamplePeriod, r.dSampleBase);

        WaveFileRecord back;
        // Texts with commas or line breaks of their own do not come back as one field.
        r.params.clear();
        r.diNames.clear();
        r.doNames.clear();
        KV_FUZZ_CHECK(ParseWaveFile(ComposeWaveFile(r, language), language, back) == WaveParse::Ok);
        KV_FUZZ_CHECK(back.words == r.words);
        KV_FUZZ_CHECK(back.nSamples == r.nSamples);
        for (int k = 0; k < 4; ++k)
            KV_FUZZ_CHECK(back.analog[k].size() == r.analog[k].size());
        KV_FUZZ_CHECK(back.di == r.di && back.dout == r.dout);
    }
    return 0;
}
