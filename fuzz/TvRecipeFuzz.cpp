// A slave's recipe file against a generated module: any bytes parse to values of the module's own
// variables or to a refusal naming the file, and the file written from values taken from the
// input reads back to the same values.
#include "fuzz/FuzzSupport.h"
#include "fuzz/TvFuzzModel.h"
#include "params/tessvane/SlaveRecipe.h"

#include <map>
#include <memory>

using namespace tessvane;

namespace {

struct Slave
{
    Slave()
    {
        kvfuzz::AddTvVariables(global, {{"P0001", 16, 1, 0, 0},
                                        {"P0917", 16, 0, 2, 0},
                                        {"P0B10", 16, 0, 0, 1},
                                        {"P0934", 32, 1, 1, 0},
                                        {"P0612", 16, 0, -1, 0},
                                        {"P0940", 32, 0, 0, 1}});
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
        kvfuzz::SetRawFromInput(*v, data, size, at);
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
