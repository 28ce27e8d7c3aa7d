// One side of a recipe comparison: any bytes are refused or read into pairs of codes the model
// holds, read the same every time; a file compared with itself differs only where a code repeats.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/Recipe.h"

using namespace kovalin;

namespace {

CParamMap MakeMap()
{
    CParamMap map;
    const struct
    {
        const char* code;
        int decimals, showType, sign, input;
    } rows[] = {{"P0101", 2, 0, 0, 0},
                {"P0A13", 0, 1, 0, 0},
                {"P0202", 0, 1, 1, 0},
                {"P0300", 0, 0, 1, 0},
                {"P0705", 0, 0, 0, 1}};
    for (const auto& r : rows) {
        CDBPARAMETER p;
        p.m_strCode = r.code;
        p.m_nDecimalPlaces = r.decimals;
        p.m_nShowType = r.showType;
        p.m_nSign = r.sign;
        p.m_nInput = r.input;
        if (r.input)
            p.m_arrSelects = {{0, QStringLiteral("off")}, {2, QStringLiteral("on")}};
        map.SetAt(p.m_strCode, p);
    }
    return map;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CParamMap map = MakeMap();
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    QList<RecipePair> pairs;
    QString error;
    if (!ReadRecipePairs(bytes, QStringLiteral("fuzz.txt"), map, &pairs, &error)) {
        KV_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    KV_FUZZ_CHECK(pairs.size() <= bytes.count('\n') + 1);
    for (const RecipePair& p : pairs)
        KV_FUZZ_CHECK(map.Contains(p.code));
    QList<RecipePair> again;
    KV_FUZZ_CHECK(ReadRecipePairs(bytes, QStringLiteral("fuzz.txt"), map, &again, &error));
    KV_FUZZ_CHECK(again.size() == pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i)
        KV_FUZZ_CHECK(again[i].code == pairs[i].code && again[i].valueText == pairs[i].valueText);
    for (const RecipeDifference& row : CompareRecipePairs(pairs, pairs, map)) {
        KV_FUZZ_CHECK(row.value1.compare(row.value2, Qt::CaseInsensitive) != 0);
        int seen = 0;
        for (const RecipePair& p : pairs)
            seen += p.code.compare(row.code, Qt::CaseInsensitive) == 0;
        KV_FUZZ_CHECK(seen >= 2);
    }
    return 0;
}
