#pragma once
// Continuous sampling without widgets: the queued stream frame, the packet check and unpacking of
// sampling type 11, and the filling of the traces with each report (lost packets, the wrap into a
// new buffer when the traces are full, the visible window and the scroll bar).
#include "scope/kovalin/SampleParamBlock.h"
#include "scope/kovalin/SampleUnpack.h"
#include "scope/kovalin/TriggerSetting.h"

#include "platform/WinTypes.h"

#include <QList>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kovalin {

class CScopeModel;

constexpr int kStreamFrameLength = 137;
constexpr int kStreamPayloadOffset = 7;
constexpr int kStreamPayloadLength = 128;
constexpr int kStreamRecordCapacity = 512;
constexpr int kStreamSamplesPerPacket = 8;

// One queued stream frame as the link handed it.
struct StreamRecord
{
    BYTE data[kStreamRecordCapacity];
    std::int32_t length = 0;
};

using StreamChannels = std::array<CChannelInfo, 4>;

// The samples of one accepted packet: the analog values of CH1..CH4 and the raw DI and DO words.
using StreamSamples = ScopeSamples;

// What the worker reports for each frame: accepted or not, the packets missing before it and the
// packet's samples, carried with the report.
struct StreamReport
{
    BOOL accepted = FALSE;
    int lost = 0;
    StreamSamples samples;
};

// 137 bytes: the sum of bytes 0..134 as the 16-bit value in 135 (low) and 136 (high).
bool StreamChecksumOk(const BYTE* packet);

// Fills `out` from a type-11 payload: four blocks of eight little-endian 32-bit samples, block k for
// CH(k+1); an empty slot is skipped, CH3/CH4 below 0x80 give the raw DI/DO words.
void UnpackStreamType11(const StreamChannels& channels, const BYTE* payload, StreamSamples& out);

// The sequence bookkeeping of one continuous run.
class CStreamDecoder
{
public:
    // At every start: the first accepted packet of the run reports no loss.
    void Reset();
    // The checksum and the sequence number of one 137-byte frame; its payload is not read. TRUE:
    // accepted, `lost` the packets missing before it; FALSE: rejected, lost = 1, the sequence kept.
    BOOL CheckFrame(const BYTE* packet, int& lost);
    // TRUE: accepted, `out` holds its samples and `lost` the packets missing before it (counted
    // modulo 256, less the rejected packets already filled since the last accepted one; none for a
    // repeated number, else a gap of exactly 256 frames would count 255). FALSE: rejected
    // (checksum), lost = 1, `out` and the sequence stay as they were. The payload is read by
    // `layout` (sampling type 11's unless given; null reads nothing).
    BOOL CheckStreamPacket(const StreamChannels& channels, const BYTE* packet, int& lost, StreamSamples& out,
                           const SampleLayout* layout = &kFourWideLayout);
    // The frame is byte for byte the last accepted one: the line repeated it, nothing is missing.
    bool IsDuplicate(const BYTE* packet) const;

    // Set by the start on the user-interface thread, cleared by the worker.
    std::atomic<bool> m_bFirstStreamPacket{true};
    int m_nLastStreamSeq = 0;
    int m_nRejectedSinceAccept = 0;

private:
    std::array<BYTE, kStreamFrameLength> m_lastAccepted{};
    bool m_bHasLastAccepted = false;
};

// What the traces need to take a report besides the report itself.
struct StreamFillContext
{
    StreamChannels channels;
    // Samples per division of the division combo's selection; 0 or less for "ALL", which keeps the
    // model's current value.
    int nDivisionSelection = 0;
    // The DI and DO pages' selections, applied to the bit traces with every packet.
    DWORD diBits = 0;
    QStringList diNames;
    QList<COLORREF> diColors;
    DWORD doBits = 0;
    QStringList doNames;
    QList<COLORREF> doColors;
    // Called when the traces are full: saves them and resets every trace.
    std::function<void()> saveAndReset;
};

// Writes one report into the traces. True when the traces were full and saved.
bool ApplyStreamReport(CScopeModel& model, const StreamFillContext& context, const StreamReport& report);

} // namespace kovalin
