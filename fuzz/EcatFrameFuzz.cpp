// The EtherCAT frame decoder fed any bytes: it either refuses them or yields datagrams that lie
// inside the frame, and encoding what it read gives bytes that decode to the same datagrams.
#include "fuzz/FuzzSupport.h"
#include "link/ethercat/Datagram.h"

#include <cstring>

using namespace ecat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Frame f;
    std::string reason;
    if (!DecodeFrame(data, size, f, &reason)) {
        KV_FUZZ_CHECK(!reason.empty());
        return 0;
    }
    KV_FUZZ_CHECK(!f.datagrams.empty());
    size_t payload = 0;
    for (const Datagram& d : f.datagrams)
        payload += kDatagramHeaderSize + d.data.size() + kWkcSize;
    KV_FUZZ_CHECK(kEthHeaderSize + kEcatHeaderSize + payload <= size);

    const std::vector<uint8_t> again = EncodeFrame(f);
    KV_FUZZ_CHECK(!again.empty());
    Frame g;
    KV_FUZZ_CHECK(DecodeFrame(again.data(), again.size(), g));
    KV_FUZZ_CHECK(g.datagrams.size() == f.datagrams.size());
    KV_FUZZ_CHECK(std::memcmp(g.src, f.src, 6) == 0 && std::memcmp(g.dst, f.dst, 6) == 0);
    for (size_t i = 0; i < f.datagrams.size(); ++i) {
        const Datagram& a = f.datagrams[i];
        const Datagram& b = g.datagrams[i];
        KV_FUZZ_CHECK(a.cmd == b.cmd && a.index == b.index && a.adp == b.adp && a.ado == b.ado);
        KV_FUZZ_CHECK(a.irq == b.irq && a.circulating == b.circulating && a.data == b.data && a.wkc == b.wkc);
    }
    return 0;
}
