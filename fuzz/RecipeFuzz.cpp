// Recipe files: any bytes are refused or read; what is read, written again and read back gives the
// same values.
#include "fuzz/FuzzSupport.h"
#include "fuzz/RecipeFuzzModel.h"
#include "params/kovalin/Recipe.h"

#include <cmath>

using namespace kovalin;

namespace {

// Values the written text holds exactly.
bool Printable(const CDBPARAMETER& p, std::int64_t raw)
{
    if (p.m_nShowType == 1)
        return p.m_nSign ? raw >= INT32_MIN && raw <= INT32_MAX : raw >= 0 && raw <= 0xFFFFFFFFll;
    return std::llabs(raw) < 1000000000ll;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CParamMap map = RecipeFuzzModel();
    QList<RecipeValue> values;
    QString error;
    if (!ParseRecipe(bytes, "fuzz.txt", map, &values, &error)) {
        KV_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    KV_FUZZ_CHECK(!values.isEmpty());
    ApplyRecipe(map, values);
    KV_FUZZ_CHECK(map.GetCount() == 5);
    QList<CDBPARAMETER> written;
    for (const RecipeValue& v : values) {
        CDBPARAMETER p;
        KV_FUZZ_CHECK(map.Lookup(v.code, p));
        p.m_nCurValue = v.raw;
        KV_FUZZ_CHECK(FitsRegister(p, v.raw));
        if (Printable(p, v.raw))
            written.append(p);
    }
    if (written.isEmpty())
        return 0;
    const QByteArray again = BuildRecipeText(RecipeKind::Recipe, "KV620R.mdb", {}, written);
    QList<RecipeValue> reread;
    KV_FUZZ_CHECK(ParseRecipe(again, "again.txt", RecipeFuzzModel(), &reread, &error));
    KV_FUZZ_CHECK(reread.size() == written.size());
    for (qsizetype i = 0; i < reread.size(); ++i)
        KV_FUZZ_CHECK(reread[i].raw == written[i].m_nCurValue);
    return 0;
}
