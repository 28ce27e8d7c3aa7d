// A slave's recipe file against a generated module: any bytes parse to values of the module's own
// variables or to a refusal naming the file, and the file written from values taken from the
// input reads back to the same values.
#include "fuzz/FuzzSupport.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SlaveRecipe.h"

#include <map>
#include <memory>

using namespace tessvane;

namespace {

struct Slave
{
    Slave()
    {
        const struct
        {
            const char* code;
            int width, sign, decimals, showType;
        } defs[] = {{"P0001", 16, 1, 0, 0}, {"P0917", 16, 0, 2, 0},  {"P0B10", 16, 0, 0, 1},
                    {"P0934", 32, 1, 1, 0}, {"P0612", 16, 0, -1, 0}, {"P0940", 32, 0, 0, 1}};
        global.m_strName = QStringLiteral("Fuzz_2.1.mdb");
        for (const auto& d : defs) {
            auto* v = new CGlobalVariable;
            v->m_strCode = QString::fromLatin1(d.code);
            v->m_nWidth = d.width;
            v->m_nSign = d.sign;
            v->m_nDecimalPlaces = d.decimals;
            v->m_nShowType = d.showType;
            v->m_nMin = d.sign ? -(std::int64_t(1) << (d.width - 1)) : 0;
            v->m_nMax = d.sign ? (std::int64_t(1) << (d.width - 1)) - 1 : (std::int64_t(1) << d.width) - 1;
            global.m_Variables.Add(v->m_strCode, v);
        }
        module.reset(CreateProjectModule(&global, QStringLiteral("1")));
    }
    CGlobalModule global;
    std::unique_ptr<CProjectModule> module;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Slave slave;
    QList<SlaveRecipeValue> values;
    QString error;
    if (ParseSlaveRecipe(kvfuzz::Bytes(data, size), QStringLiteral("in.txt"), *slave.module, &values,
                         &error)) {
        for (const SlaveRecipeValue& v : values)
            KV_FUZZ_CHECK(v.variable && v.variable->m_pGlobal);
    } else {
        KV_FUZZ_CHECK(error.startsWith(QStringLiteral("in.txt")));
    }

    // Values from the input, inside each variable's range, written and read back.
    std::size_t at = 0;
    std::map<CProjectVariable*, std::int64_t> set;
    QList<CProjectVariable*> rows;
    for (CProjectVariable* v : slave.module->m_Variables) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | (at < size ? data[at++] : 0u);
        const CGlobalVariable& d = *v->m_pGlobal;
        v->m_nRawValue = d.m_nMin + std::int64_t(bits % std::uint64_t(d.m_nMax - d.m_nMin + 1));
        if (d.m_nShowType == 1 && v->m_nRawValue < 0)
            v->m_nRawValue = -v->m_nRawValue; // a hexadecimal text is unsigned
        v->m_bRawValid = 1;
        set[v] = v->m_nRawValue;
        rows.append(v);
    }
    int leftOut = -1;
    const QByteArray file = BuildSlaveRecipe(QStringLiteral("Fuzz_2.1.mdb"), false, {}, rows, &leftOut);
    KV_FUZZ_CHECK(leftOut == 0);
    KV_FUZZ_CHECK(ParseSlaveRecipe(file, QStringLiteral("out.txt"), *slave.module, &values, &error));
    KV_FUZZ_CHECK(values.size() == qsizetype(set.size()));
    for (const SlaveRecipeValue& v : values)
        KV_FUZZ_CHECK(set.at(v.variable) == v.raw);
    return 0;
}
