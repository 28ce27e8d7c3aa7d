/*
 * Checks stream frames, unpacks their payload and writes the resulting reports into the scope's
 * traces. CheckStreamPacket relies on CheckFrame for checksum and sequence, then unpacks by the
 * given layout. The decoder's sequence state changes from frame to frame, so frames must be
 * checked in the order they arrived. ApplyStreamReport works on the model alone: it fills gaps,
 * appends samples, moves the window and starts a new buffer when the traces are full.
 */
#include "scope/kovalin/StreamDecoder.h"

#include "scope/kovalin/ScopeModel.h"

#include <algorithm>

namespace kovalin {

// Reads 137 bytes without a length check, so the caller must have checked the length. The sum is
// at most 135 * 255 = 34425 and needs no 16-bit mask.
bool StreamChecksumOk(const BYTE* packet)
{
    unsigned sum = 0;
    for (int i = 0; i < 135; ++i)
        sum += packet[i];
    return sum == unsigned(packet[136]) * 256u + packet[135];
}

void UnpackStreamType11(const StreamChannels& channels, const BYTE* payload, StreamSamples& out)
{
    UnpackSlots(channels.data(), kFourWideLayout, payload, kStreamPayloadLength, nullptr, out);
}

void CStreamDecoder::Reset()
{
    m_bFirstStreamPacket = true;
    m_nLastStreamSeq = 0;
    m_nRejectedSinceAccept = 0;
    m_bHasLastAccepted = false;
}

bool CStreamDecoder::IsDuplicate(const BYTE* packet) const
{
    // The flag keeps the bytes of an earlier run from matching after Reset.
    return m_bHasLastAccepted && std::equal(m_lastAccepted.begin(), m_lastAccepted.end(), packet);
}

BOOL CStreamDecoder::CheckFrame(const BYTE* packet, int& lost)
{
    lost = 0;
    if (!StreamChecksumOk(packet)) {
        lost = 1;
        ++m_nRejectedSinceAccept;
        return FALSE;
    }
    const int s = packet[6];
    if (m_bFirstStreamPacket) {
        m_bFirstStreamPacket = false;
    } else {
        // Modulo 256, so the wrap from 255 to 0 is no loss; rejected packets were filled already.
        // A step backwards cannot be told from a long gap and counts as one.
        const int gap = s == m_nLastStreamSeq ? 0 : (s - m_nLastStreamSeq - 1) & 0xFF;
        // Last number 254 and now 2 give a gap of 3 (255, 0 and 1). If one frame was rejected in
        // between, it was already reported as lost, so 2 remain.
        lost = std::max(0, gap - m_nRejectedSinceAccept);
    }
    m_nRejectedSinceAccept = 0;
    // Reached only after a good checksum, so a damaged number never becomes the reference for the
    // next gap.
    m_nLastStreamSeq = s;
    std::copy(packet, packet + kStreamFrameLength, m_lastAccepted.begin());
    m_bHasLastAccepted = true;
    return TRUE;
}

BOOL CStreamDecoder::CheckStreamPacket(const StreamChannels& channels, const BYTE* packet, int& lost,
                                       StreamSamples& out, const SampleLayout* layout)
{
    if (!CheckFrame(packet, lost))
        return FALSE;
    out.Clear();
    if (layout)
        UnpackSlots(channels.data(), *layout, packet + kStreamPayloadOffset, kStreamPayloadLength, nullptr,
                    out);
    return TRUE;
}

namespace {

// The new values of one slot and where they go.
struct SlotValues
{
    int slot = 0;
    bool word = false;
    std::vector<double> values;
    // How many values are already in the trace. The next WriteValues continues here, which lets
    // one report be split across two buffers.
    std::size_t written = 0;
};

int TargetCount(const CScopeModel& m, const SlotValues& s)
{
    return s.word ? m.m_BitChannels[s.slot - 2].m_nCount : m.m_Channels[s.slot].m_nCount;
}

void WriteValues(CScopeModel& m, SlotValues& s, std::size_t count)
{
    // Only the values at hand and the count limit the writing; the trace's capacity is not checked
    // here, so the caller must pass a count that fits.
    const std::size_t end = std::min(s.values.size(), s.written + count);
    if (s.word) {
        CDIDOChannel& t = m.m_BitChannels[s.slot - 2];
        // The step through UINT keeps words with the top bit set: 4294967295 does not fit an int
        // as a double, but becomes -1 this way.
        for (; s.written < end; ++s.written)
            t.m_arrSamples[t.m_nCount++] = int(UINT(s.values[s.written]));
    } else {
        CChannel& t = m.m_Channels[s.slot];
        for (; s.written < end; ++s.written)
            t.m_arrSamples[t.m_nCount++] = s.values[s.written];
    }
}

void ApplySelection(CScopeModel& m, const StreamFillContext& c, const SlotValues& s)
{
    if (!s.word)
        return;
    if (s.slot == 2)
        m.m_BitChannels[0].SetSelection(c.diBits, c.diNames, c.diColors);
    else
        m.m_BitChannels[1].SetSelection(c.doBits, c.doNames, c.doColors);
}

} // namespace

bool ApplyStreamReport(CScopeModel& model, const StreamFillContext& context, const StreamReport& report)
{
    const int a = report.accepted ? 1 : 0;
    const int n = std::max(0, report.lost);
    // Samples per channel this report adds: an accepted packet with two lost before it needs (1 +
    // 2) * 8 = 24.
    const int need = (a + n) * kStreamSamplesPerPacket;
    const int old = model.GetMaxSampleCount();
    // Measured from the longest trace, so the same limit holds for all slots.
    const int room = std::max(0, kScopeSampleCapacity - old);

    std::vector<SlotValues> pending;
    for (int k = 0; k < 4; ++k) {
        const CChannelInfo& info = context.channels[std::size_t(k)];
        if (info.nAddress == 0)
            continue;
        SlotValues s;
        s.slot = k;
        s.word = k >= 2 && info.nAddress < 0x80;
        const int count = TargetCount(model, s);
        if (n > 0) {
            double fill = 0;
            // Lost packets repeat the trace's last value, or 0 in an empty trace, which keeps
            // later samples at their place in time. The fill goes in before the packet's own
            // samples because the gap precedes them.
            if (count > 0)
                fill = s.word ? double(UINT(model.m_BitChannels[k - 2].m_arrSamples[count - 1]))
                              : model.m_Channels[k].m_arrSamples[count - 1];
            s.values.assign(std::size_t(n) * kStreamSamplesPerPacket, fill);
        }
        if (a) {
            const int take = a * kStreamSamplesPerPacket;
            if (s.word) {
                const auto& src = k == 2 ? report.samples.di : report.samples.dout;
                for (int j = 0; j < take && std::size_t(j) < src.size(); ++j)
                    s.values.push_back(double(src[std::size_t(j)]));
            } else {
                const auto& src = report.samples.ch[std::size_t(k)];
                for (int j = 0; j < take && std::size_t(j) < src.size(); ++j)
                    s.values.push_back(src[std::size_t(j)]);
            }
        }
        // Writes only what fits; the rest waits in pending for the new buffer.
        WriteValues(model, s, std::size_t(room));
        ApplySelection(model, context, s);
        pending.push_back(std::move(s));
    }

    if (context.nDivisionSelection > 0)
        model.m_nSamplesPerDiv = context.nDivisionSelection;
    const int w = 10 * model.m_nSamplesPerDiv;
    if (w != 0) {
        const int m = model.GetMaxSampleCount();
        // When the report fits, the window ends at the count before it; otherwise at the filled
        // end. With w = 1000 and old = 400, m_nFirst is -600.
        if (room >= need) {
            model.m_nFirst = old - w;
            model.m_nLast = old;
        } else {
            model.m_nLast = m;
            model.m_nFirst = m - w;
        }
    }

    const bool full = room < need;
    if (full) {
        // Must follow the first WriteValues, so that the saved traces are filled to the end, and
        // must reset the counts, since the loop below appends at m_nCount. With room for 5 of 8
        // samples, 5 are saved and 3 open the new buffer.
        if (context.saveAndReset)
            context.saveAndReset();
        for (SlotValues& s : pending) {
            WriteValues(model, s, s.values.size());
            ApplySelection(model, context, s);
        }
    }

    // Counted again because the reset may have shortened the traces.
    const int m = model.GetMaxSampleCount();
    model.SetScroll(0, m - 1, w, std::max(0, m - w));
    return full;
}

} // namespace kovalin
