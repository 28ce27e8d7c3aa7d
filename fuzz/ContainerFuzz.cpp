// Firmware containers: any file is read or refused without a fault, and the records read are
// written back by the packer and read again unchanged.
#include "fuzz/FuzzSupport.h"
#include "loader/BootData.h"

using namespace fenwright;

// Checks that container parsing and packing undo each other. The input is parsed, each record is
// packed in list order into one buffer, and that buffer is parsed again and compared record by
// record. The comparison covers fields and payloads, not the container bytes, so the repacked file
// may differ from the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BootDataList list;
    QString error;
    const BOOL ok = ParseContainer(data, size, QStringLiteral("fuzz.bin"), list, error);
    // Success and a non-empty list must go together: a refused file may leave no records behind,
    // and an accepted one must hold at least one.
    KV_FUZZ_CHECK((ok == TRUE) == (list.GetCount() > 0));

    std::vector<BYTE> packed;
    for (const CBootData* r : list) {
        KV_FUZZ_CHECK(r->payloadLength > 0 &&
                      static_cast<std::size_t>(r->payloadLength) == r->payload.size());
        // A payload cannot be longer than the whole input, which catches a length field believed
        // without a check.
        KV_FUZZ_CHECK(r->payload.size() <= size);
        const std::vector<BYTE> one = PackRecord(*r);
        packed.insert(packed.end(), one.begin(), one.end());
    }
    if (ok) {
        BootDataList reread;
        QString error2;
        KV_FUZZ_CHECK(ParseContainer(packed.data(), packed.size(), QStringLiteral("repacked.bin"), reread,
                                     error2) == TRUE);
        KV_FUZZ_CHECK(reread.GetCount() == list.GetCount());
        for (int i = 0; i < list.GetCount(); ++i) {
            const CBootData* a = list.GetAt(i);
            const CBootData* b = reread.GetAt(i);
            KV_FUZZ_CHECK(a->company == b->company && a->productLine == b->productLine &&
                          a->series == b->series && a->model == b->model && a->mcu == b->mcu &&
                          a->fpga == b->fpga && a->chipType == b->chipType &&
                          a->payloadValue == b->payloadValue && a->payload == b->payload);
        }
        reread.RemoveAll(TRUE);
    }
    list.RemoveAll(TRUE);
    return 0;
}
