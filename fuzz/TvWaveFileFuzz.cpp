// Tessvane's ".csv" waveform readers on any bytes: the open, the comparison and the repeated
// sampling's loader. A file either is refused or gives a record within the traces' capacity that
// writes out and reads back the same.
#include "fuzz/FuzzSupport.h"
#include "platform/LangText.h"
#include "scope/tessvane/RepeatSampling.h"
#include "scope/tessvane/ScopeWaveFile.h"

#include <QCoreApplication>

using namespace tessvane;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    platform::SetLanguageTextFile(QStringLiteral(KV_TV_LANGUAGE_FILE));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    scope::WaveFileRecord r;
    const WaveFileVerdict open = ParseOpenWaveFile(bytes, r);
    if (open.ok) {
        KV_FUZZ_CHECK(r.nSamples >= 1 && r.nSamples <= scope::kWaveFileMaxSamples);
        KV_FUZZ_CHECK(r.dSampleBase > 0);
        for (int k = 0; k < 4; ++k) {
            const size_t n = r.analog[size_t(k)].size();
            KV_FUZZ_CHECK(n == 0 || n == size_t(r.nSamples));
        }
        // Written again (the names as plain texts) it opens to the same record.
        for (QString& name : r.names)
            name = QStringLiteral("ch");
        scope::WaveFileRecord back;
        KV_FUZZ_CHECK(ParseOpenWaveFile(ComposeViewWaveFile(r), back).ok);
        KV_FUZZ_CHECK(back.words == r.words && back.nSamples == r.nSamples && back.di.size() == r.di.size());
    } else {
        KV_FUZZ_CHECK(open.textKey.isEmpty() || open.errorText.isEmpty());
    }
    scope::WaveFileRecord c;
    const WaveFileVerdict compare = ParseCompareWaveFile(bytes, r.words, 0.125, 0.125, c);
    if (compare.ok)
        KV_FUZZ_CHECK(c.nSamples >= 1 && c.nSamples <= scope::kWaveFileMaxSamples && c.words == r.words);
    scope::WaveFileRecord rep;
    if (ParseRepeatWaveFile(bytes, rep)) {
        KV_FUZZ_CHECK(rep.nSamples >= 1 && rep.nSamples <= scope::kWaveFileMaxSamples &&
                      rep.tStart.isValid());
        for (QString& name : rep.names)
            name = QStringLiteral("ch");
        scope::WaveFileRecord again;
        KV_FUZZ_CHECK(ParseRepeatWaveFile(ComposeRepeatWaveFile(rep), again) && again.words == rep.words &&
                      again.nSamples == rep.nSamples);
    }
    return 0;
}
