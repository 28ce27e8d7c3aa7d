// DI/DO definitions ("RoruZiza/IOConfig/<ModelID>.xml"): any file is read or refused, a refused
// file adds no terminal, and reading it again gives the same terminals.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/IOConfigParam.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    IOConfigArray dis, dos;
    const bool ok = ParseIOConfig(bytes, dis, dos);
    if (!ok)
        KV_FUZZ_CHECK(dis.empty() && dos.empty());

    // Read again: the same terminals.
    IOConfigArray dis2, dos2;
    KV_FUZZ_CHECK(ParseIOConfig(bytes, dis2, dos2) == ok);
    KV_FUZZ_CHECK(dis2.size() == dis.size() && dos2.size() == dos.size());
    for (std::size_t i = 0; i < dis.size(); ++i)
        KV_FUZZ_CHECK(dis[i].m_strName == dis2[i].m_strName && dis[i].m_strFuncName == dis2[i].m_strFuncName);
    return 0;
}
