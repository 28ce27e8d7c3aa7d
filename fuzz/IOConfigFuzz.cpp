// DI/DO definitions ("RoruZiza/IOConfig/<ModelID>.xml"): any file is read or refused, a refused
// file adds no terminal, and the model read empties what an earlier model left.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/IOConfigParam.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = kvfuzz::WriteScratch(QStringLiteral("RoruZiza/IOConfig/7.xml"), data, size);
    IOConfigArray dis, dos;
    const bool ok = LoadIOConfigFile(path, dis, dos);
    if (!ok)
        KV_FUZZ_CHECK(dis.empty() && dos.empty());

    // Through the model's path: the arrays start empty whatever they held.
    DeviceModel model;
    model.m_nModelID = 7;
    KV_FUZZ_CHECK(IOConfigPath(kvfuzz::ScratchDir() + u'/', model) == path);
    IOConfigArray dis2(3), dos2(2);
    LoadModelIOConfig(kvfuzz::ScratchDir() + u'/', &model, dis2, dos2);
    KV_FUZZ_CHECK(dis2.size() == dis.size() && dos2.size() == dos.size());
    for (std::size_t i = 0; i < dis.size(); ++i)
        KV_FUZZ_CHECK(dis[i].m_strName == dis2[i].m_strName && dis[i].m_strFuncName == dis2[i].m_strFuncName);
    return 0;
}
