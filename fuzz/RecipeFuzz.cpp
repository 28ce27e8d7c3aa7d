// Recipe files: any bytes are refused or read; what is read, written again and read back gives the
// same values; a restore of what is read writes each value once, the input polarity held back after
// every other value.
#include "fuzz/FuzzSupport.h"
#include "fuzz/RecipeFuzzModel.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/Recipe.h"
#include "setup/kovalin/BackupRestore.h"

#include <cmath>
#include <vector>

using namespace kovalin;

namespace {

// Values the written text holds exactly.
bool Printable(const CDBPARAMETER& p, std::int64_t raw)
{
    if (p.m_nShowType == 1)
        return p.m_nSign ? raw >= INT32_MIN && raw <= INT32_MAX : raw >= 0 && raw <= 0xFFFFFFFFll;
    return std::llabs(raw) < 1000000000ll;
}

class MapCodes : public CCodeResolver
{
public:
    explicit MapCodes(const CParamMap& map) : m_map(map) {}
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        CDBPARAMETER p;
        if (!m_map.Lookup(code, p))
            return FALSE;
        out = p;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }

private:
    const CParamMap& m_map;
};

// A drive that takes every write and answers P0101 (one decimal) with 1.0.
class RecordingLink : public CInterfaceModbusRtu
{
public:
    BOOL WriteReg32(UINT reg, UINT, BOOL, int) override { return writes.push_back(reg), TRUE; }
    BOOL WriteReg16(UINT reg, UINT, int) override { return writes.push_back(reg), TRUE; }
    BOOL ReadReg32(UINT reg, UINT* value, BOOL, int) override
    {
        return *value = reg == 0x0101 ? 10 : 0, TRUE;
    }
    BOOL ReadReg16(UINT, UINT* value, int) override { return *value = 0, TRUE; }
    BOOL ReadScopeBlock(WORD, BYTE*) override { return FALSE; }
    BOOL IsLinearMotor() override { return FALSE; }
    BOOL CheckPoleIdentify() override { return TRUE; }
    std::vector<UINT> writes;
};

// The restore's order over the parsed values: each written once; P0300, the polarity of an input
// whose function parameter P0101 reads 1, after all the others.
void CheckRestore(const CParamMap& map, const QList<RecipeValue>& values)
{
    RecordingLink link;
    MapCodes codes(map);
    IOConfigParam input;
    input.m_strFuncName = "P0101";
    input.m_strPolarityName = "P0300";
    BackupContext context;
    context.link = &link;
    context.codes = &codes;
    context.inputs = {input};
    std::atomic<bool> stop{false};
    const RestoreResult result = WriteAllParameters(context, values, stop, {});
    KV_FUZZ_CHECK(result.failed.isEmpty());
    KV_FUZZ_CHECK(result.written == values.size());
    KV_FUZZ_CHECK(link.writes.size() == static_cast<size_t>(values.size()));
    CDBPARAMETER polarity;
    map.Lookup("P0300", polarity);
    bool polaritySeen = false;
    for (UINT reg : link.writes) {
        if (reg == static_cast<UINT>(polarity.m_nAddress))
            polaritySeen = true;
        else
            KV_FUZZ_CHECK(!polaritySeen);
    }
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
    CheckRestore(map, values);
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
