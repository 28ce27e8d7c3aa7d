// Braking-resistor data files: any bytes give two lists (both empty when the file is refused);
// every model belongs to a listed series, every figure is a finite number, and each model is
// found again under its own series and name.
#include "fuzz/FuzzSupport.h"
#include "setup/kovalin/ResistData.h"

#include <cmath>

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList series{QStringLiteral("stale")};
    QList<ServoResist> models{ServoResist{}};
    ParseServoResist(kvfuzz::Bytes(data, size), series, models);
    if (size == 0)
        KV_FUZZ_CHECK(series.isEmpty() && models.isEmpty());
    if (series.isEmpty())
        KV_FUZZ_CHECK(models.isEmpty());
    for (const ServoResist& r : models) {
        KV_FUZZ_CHECK(series.contains(r.SeriesName));
        KV_FUZZ_CHECK(std::isfinite(r.InnerResistPower) && std::isfinite(r.CapacitanceEnergy) &&
                      std::isfinite(r.OutterMinResist));
        ServoResist found;
        KV_FUZZ_CHECK(FindServoResist(models, r.SeriesName, r.Model, found));
        KV_FUZZ_CHECK(found.SeriesName.compare(r.SeriesName, Qt::CaseInsensitive) == 0 &&
                      found.Model.compare(r.Model, Qt::CaseInsensitive) == 0);
    }
    return 0;
}
