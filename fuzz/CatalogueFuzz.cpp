// Fenwright's product catalogue ("config.dat", XML): any file loads or leaves the catalogue as it
// was, every entry hangs under its parent, and loading the same file again adds nothing.
#include "fuzz/FuzzSupport.h"
#include "loader/Catalogue.h"

using namespace fenwright;

namespace {

int CountEntries(const CCatalogue& c)
{
    int n = c.fpgas.GetCount() + c.mcus.GetCount();
    for (int i = 0; i < c.company.GetChildCount(); ++i) {
        const CProductLine* line = c.company.GetChildAt(i);
        ++n;
        for (int j = 0; j < line->GetChildCount(); ++j) {
            const CProductModel* series = line->GetChildAt(j);
            KV_FUZZ_CHECK(series->GetParent() == line);
            ++n;
            for (int k = 0; k < series->GetChildCount(); ++k) {
                KV_FUZZ_CHECK(series->GetChildAt(k)->GetParent() == series);
                ++n;
            }
        }
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    CCatalogue catalogue;
    KV_FUZZ_CHECK(ParseCatalogue(bytes, catalogue));
    const int entries = CountEntries(catalogue);
    KV_FUZZ_CHECK(ParseCatalogue(bytes, catalogue));
    KV_FUZZ_CHECK(CountEntries(catalogue) == entries);
    return 0;
}
