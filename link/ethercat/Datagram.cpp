#include "link/ethercat/Datagram.h"

namespace ecat {

namespace {
void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t(v >> 8));
}
uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
bool Fail(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}
} // namespace

std::vector<uint8_t> EncodeFrame(const Frame& frame)
{
    size_t payload = 0;
    for (const Datagram& d : frame.datagrams)
        payload += kDatagramHeaderSize + d.data.size() + kWkcSize;
    if (frame.datagrams.empty() || payload > kMaxFrameSize - kEthHeaderSize - kEcatHeaderSize)
        return {};
    std::vector<uint8_t> b;
    b.reserve(kMinFrameSize + payload);
    b.insert(b.end(), frame.dst, frame.dst + 6);
    b.insert(b.end(), frame.src, frame.src + 6);
    b.push_back(uint8_t(kEtherType >> 8));
    b.push_back(uint8_t(kEtherType & 0xFF));
    Put16(b, uint16_t((payload & 0x07FF) | (1u << 12)));
    for (size_t i = 0; i < frame.datagrams.size(); ++i) {
        const Datagram& d = frame.datagrams[i];
        b.push_back(d.cmd);
        b.push_back(d.index);
        Put16(b, d.adp);
        Put16(b, d.ado);
        uint16_t len = uint16_t(d.data.size() & 0x07FF);
        if (d.circulating)
            len |= 0x4000;
        if (i + 1 < frame.datagrams.size())
            len |= 0x8000;
        Put16(b, len);
        Put16(b, d.irq);
        b.insert(b.end(), d.data.begin(), d.data.end());
        Put16(b, d.wkc);
    }
    if (b.size() < kMinFrameSize)
        b.resize(kMinFrameSize, 0);
    return b;
}

bool DecodeFrame(const uint8_t* bytes, size_t size, Frame& out, std::string* reason)
{
    out.datagrams.clear();
    if (size < kEthHeaderSize + kEcatHeaderSize)
        return Fail(reason, "frame shorter than its headers");
    if (size > kMaxFrameSize)
        return Fail(reason, "frame longer than an Ethernet frame");
    if (((bytes[12] << 8) | bytes[13]) != kEtherType)
        return Fail(reason, "not an EtherCAT frame");
    for (int i = 0; i < 6; ++i) {
        out.dst[i] = bytes[i];
        out.src[i] = bytes[6 + i];
    }
    const uint16_t header = Get16(bytes + kEthHeaderSize);
    if ((header >> 12) != 1)
        return Fail(reason, "EtherCAT header type is not 1");
    const size_t length = header & 0x07FF;
    const uint8_t* p = bytes + kEthHeaderSize + kEcatHeaderSize;
    const uint8_t* end = p + length;
    if (length > size - kEthHeaderSize - kEcatHeaderSize)
        return Fail(reason, "EtherCAT length past the end of the frame");
    for (;;) {
        if (size_t(end - p) < kDatagramHeaderSize + kWkcSize)
            return Fail(reason, "truncated datagram header");
        Datagram d;
        d.cmd = p[0];
        d.index = p[1];
        d.adp = Get16(p + 2);
        d.ado = Get16(p + 4);
        const uint16_t len = Get16(p + 6);
        d.irq = Get16(p + 8);
        d.circulating = (len & 0x4000) != 0;
        const size_t dataLen = len & 0x07FF;
        p += kDatagramHeaderSize;
        if (size_t(end - p) < dataLen + kWkcSize)
            return Fail(reason, "datagram data past the EtherCAT length");
        d.data.assign(p, p + dataLen);
        p += dataLen;
        d.wkc = Get16(p);
        p += kWkcSize;
        out.datagrams.push_back(std::move(d));
        if (!(len & 0x8000))
            break;
    }
    return true;
}

} // namespace ecat
