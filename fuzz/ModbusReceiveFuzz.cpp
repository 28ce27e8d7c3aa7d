// The Modbus receive path fed from bytes, with no port: the frame splitter cuts only whole frames
// that lie inside the bytes, in order, and the master's two frame handlers take any frame the
// splitter hands them, in any chunking of the byte stream.
#include "fuzz/FuzzSupport.h"
#include "link/kovalin/CommunicationAgent.h"
#include "link/kovalin/ModbusRTU2.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace kovalin;

namespace {

// Checks each frame lies inside the bytes and follows the previous one.
class CheckingSink : public CFrameSink
{
public:
    CheckingSink(const BYTE* data, DWORD length) : m_data(data), m_length(length) {}
    void OnResponseFrame(const BYTE* frame, int length) override { Check(frame, length, false); }
    void OnStreamFrame(const BYTE* frame, int length) override { Check(frame, length, true); }
    DWORD m_next = 0;

private:
    void Check(const BYTE* frame, int length, bool stream)
    {
        KV_FUZZ_CHECK(frame == m_data + m_next);
        KV_FUZZ_CHECK(length > 2 && static_cast<DWORD>(length) <= m_length - m_next);
        KV_FUZZ_CHECK(static_cast<DWORD>(length) ==
                      CCommunicationAgent::FrameLength(m_data, m_length, m_next));
        KV_FUZZ_CHECK(stream == (frame[1] == 0x7B));
        m_next += static_cast<DWORD>(length);
    }
    const BYTE* m_data;
    DWORD m_length;
};

class StreamConsumer : public InterfaceOSCDataChang
{
public:
    void OnOSCDataChange(const BYTE* data, int length) override
    {
        KV_FUZZ_CHECK(length == 137 && data[1] == 0x7B);
        ++frames;
    }
    int frames = 0;
};

CModbusRTU2* Master()
{
    static CModbusRTU2* master = new CModbusRTU2; // one for the run: it is not cheap to build
    return master;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 8 * CCommunicationAgent::kMaxPending)
        return 0;
    // The splitter alone over the whole input.
    {
        const auto length = static_cast<DWORD>(size);
        CheckingSink sink(data, length);
        bool dispatched = false;
        const DWORD consumed = CCommunicationAgent::SplitFrames(data, length, &sink, &dispatched);
        KV_FUZZ_CHECK(consumed == sink.m_next && consumed <= length);
        KV_FUZZ_CHECK(dispatched == (consumed > 0));
    }

    // The same bytes through the agent's buffer into the master, in chunks the input chooses,
    // with or without a stream consumer.
    FuzzedDataProvider in(data, size);
    CModbusRTU2* master = Master();
    CCommunicationAgent* agent = master->GetAgent();
    agent->ClearPending();
    StreamConsumer consumer;
    const bool streaming = in.ConsumeBool();
    if (streaming)
        master->SetStreamConsumer(&consumer);
    while (in.remaining_bytes() > 0) {
        const std::vector<BYTE> chunk = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<std::size_t>(1, 300));
        const DWORD before = agent->GetPendingLength();
        agent->AppendReceived(chunk.data(), static_cast<DWORD>(chunk.size()));
        KV_FUZZ_CHECK(agent->GetPendingLength() == before + chunk.size());
        agent->ProcessReceivedData();
        // Whatever is left is a partial frame or garbage the next pass discards: never more than
        // was there.
        KV_FUZZ_CHECK(agent->GetPendingLength() <= before + chunk.size());
    }
    if (streaming)
        master->ClearStreamConsumer();
    KV_FUZZ_CHECK(!master->IsContinuousUpload());
    return 0;
}
