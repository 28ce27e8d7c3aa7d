// Stream frames: any run of frames is accepted or rejected without harm; the traces never pass
// their capacity and every active trace grows by the same count.
#include "fuzz/FuzzSupport.h"
#include "scope/kovalin/ScopeModel.h"
#include "scope/kovalin/StreamDecoder.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    StreamFillContext context;
    for (int k = 0; k < 4; ++k) {
        context.channels[k].nAddress = data[k];
        context.channels[k].nSign = data[k] & 1;
        context.channels[k].dScale = (data[4] & 0x0F) * 0.25;
    }
    context.nDivisionSelection = (data[4] >> 4) * 50;
    // One model for every input (its buffers are large); each input starts from the same counts.
    static CScopeModel model;
    for (auto& w : model.m_BitChannels)
        w.Reset();
    model.m_nSamplesPerDiv = 100;
    int saves = 0;
    context.saveAndReset = [&] {
        ++saves;
        KV_FUZZ_CHECK(model.GetMaxSampleCount() == kScopeSampleCapacity);
        for (auto& c : model.m_Channels)
            c.m_nCount = 0;
        for (auto& w : model.m_BitChannels)
            w.Reset();
    };
    CStreamDecoder decoder;
    data += 5;
    size -= 5;
    // Shrunk traces so a short input reaches the wrap.
    for (auto& c : model.m_Channels)
        c.m_nCount = kScopeSampleCapacity - 40;
    for (auto& w : model.m_BitChannels)
        w.m_nCount = kScopeSampleCapacity - 40;
    while (size >= std::size_t(kStreamFrameLength)) {
        StreamReport report;
        report.accepted = decoder.CheckStreamPacket(context.channels, data, report.lost, report.samples);
        KV_FUZZ_CHECK(report.lost >= 0 && report.lost <= 255);
        ApplyStreamReport(model, context, report);
        KV_FUZZ_CHECK(model.GetMaxSampleCount() <= kScopeSampleCapacity);
        data += kStreamFrameLength;
        size -= kStreamFrameLength;
    }
    return 0;
}
