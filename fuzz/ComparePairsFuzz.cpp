// One side of a recipe comparison: any bytes are refused or read into pairs of codes the model
// holds, read the same every time; a file compared with itself differs only where a code repeats.
#include "fuzz/FuzzSupport.h"
#include "fuzz/RecipeFuzzModel.h"
#include "params/kovalin/Recipe.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CParamMap map = RecipeFuzzModel();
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
