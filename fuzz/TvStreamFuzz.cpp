// Tessvane's continuous recording on whatever a link delivers: frames checked and decoded by the
// recording's layout and appended to the traces, which never pass their capacity; a full set of
// traces is saved and started again.
// Input: the layout (byte 0, modulo 6), a byte choosing the channels, then frames of 137 bytes.
#include "fuzz/FuzzSupport.h"
#include "scope/tessvane/NewScopeViewModel.h"

using namespace tessvane;

namespace {
CChannelInfo Entry(const char* name, int address, int sign)
{
    CChannelInfo c;
    c.strName = QString::fromLatin1(name);
    c.nAddress = address;
    c.nSign = sign;
    c.dScale = 0.1;
    return c;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // One model for every input (its traces are large); each input starts it afresh.
    static ScopeProgramState state;
    static CNewScopeViewModel model(state);
    model.ClearTraces();
    model.m_ChannelTable = {Entry("NULL", 0, 0), Entry("DI", 1, 0), Entry("DO", 2, 0), Entry("A", 130, 1),
                            Entry("B", 131, 0)};
    model.m_MonitoredWords = {CHBit{3, QStringLiteral("W"), {}}};
    model.m_nLayout = data[0] % kScopeLayoutCount;
    const uint8_t c = data[1];
    const char* names[4] = {c & 1 ? "NULL" : "A", "B", c & 2 ? "DI" : (c & 4 ? "W" : "A"),
                            c & 8 ? "DO" : "B"};
    for (int k = 0; k < 4; ++k)
        model.m_strChannel[k] = QString::fromLatin1(names[k]);
    if (!model.BuildContinuousParams(model.m_ContinuousParams))
        return 0;
    int saves = 0;
    model.m_saveWave = [&](const QString&) {
        ++saves;
        KV_FUZZ_CHECK(model.m_pScope->GetSampleCount() == kScopeSampleCapacity);
    };
    // Start near the capacity so that the fill and the save are reached.
    static const std::vector<double> kPrefill(kScopeSampleCapacity - 300, 1.0);
    for (CChannel& ch : model.m_pScope->m_Channels)
        ch.AppendSamples(kPrefill, int(kPrefill.size()));

    kovalin::CStreamDecoder decoder;
    ScopeSampleStores stores;
    for (size_t at = 2; at + kovalin::kStreamFrameLength <= size; at += kovalin::kStreamFrameLength) {
        int lost = 0;
        const BOOL decoded = DecodeStreamFrame(decoder, model.m_ContinuousParams, data + at, lost, stores);
        KV_FUZZ_CHECK(lost >= 0 && lost <= 255);
        KV_FUZZ_CHECK(decoded || lost == 1);
        model.AppendStreamSamples(decoded, lost, stores);
        KV_FUZZ_CHECK(model.m_pScope->GetSampleCount() <= kScopeSampleCapacity);
        KV_FUZZ_CHECK(model.m_Scroll.nPos >= 0 && model.m_Scroll.nPos <= model.m_Scroll.nMax + 1);
    }
    return 0;
}
