// The device catalogue ("RoruZiza/Devices.xml"): any file loads or is refused whole, and every model
// loaded belongs to its series and is found by its id and name.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/DeviceCatalog.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    CDeviceCatalog catalog;
    if (!catalog.Parse(bytes)) {
        KV_FUZZ_CHECK(catalog.m_SeriesList.GetCount() == 0 && catalog.m_NoStandardDevices.GetCount() == 0);
        return 0;
    }
    for (const Series* series : catalog.m_SeriesList) {
        for (const DeviceModel* model : series->m_Models) {
            KV_FUZZ_CHECK(model->m_pSeries == series);
            const DeviceModel* byId = catalog.FindModel(model->m_nModelID);
            KV_FUZZ_CHECK(byId && byId->m_nModelID == model->m_nModelID);
            const DeviceModel* byName = catalog.FindModelByName(model->m_strName);
            KV_FUZZ_CHECK(byName && byName->m_strName == model->m_strName);
        }
    }
    // Loading again gives the same lists.
    const int series = catalog.m_SeriesList.GetCount();
    const int others = catalog.m_NoStandardDevices.GetCount();
    KV_FUZZ_CHECK(catalog.Parse(bytes));
    KV_FUZZ_CHECK(catalog.m_SeriesList.GetCount() == series &&
                  catalog.m_NoStandardDevices.GetCount() == others);
    return 0;
}
