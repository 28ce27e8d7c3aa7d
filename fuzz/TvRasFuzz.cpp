// Whole-machine recipes (.ras) against a generated machine of three slaves: any bytes parse to
// assignments of the machine's own variables or to a refusal that names a section, and the file
// written from values taken from the input reads back to the same values.
#include "fuzz/FuzzSupport.h"
#include "fuzz/TvFuzzModel.h"
#include "params/tessvane/MachineRecipe.h"

#include <memory>

using namespace tessvane;

namespace {

struct Machine
{
    Machine()
    {
        // Signed and unsigned, 16 and 32 bits, decimals, hexadecimal, hidden, read-only, as the
        // databases define them (a hexadecimal parameter has no decimals).
        kvfuzz::AddTvVariables(global, {{"P0001", 16, 1, 0, 0, 0, 0},
                                        {"P0917", 16, 0, 2, 0, 0, 2},
                                        {"P0B10", 16, 0, 0, 1, 0, 0},
                                        {"P0934", 32, 1, 1, 0, 0, 0},
                                        {"P0612", 16, 0, -1, 4, 2, 0},
                                        {"P0940", 32, 0, 0, 1, 0, 0},
                                        {"P0941", 32, 0, 3, 0, 0, 0}});
        for (int slave = 1; slave <= 3; ++slave) {
            CProjectModule* m = CreateProjectModule(&global, QString::number(slave));
            modules.m_Modules.Add(m, m);
        }
    }
    CGlobalModule global;
    CProjectModuleAgent modules;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Machine machine;
    std::vector<RecipeAssignment> values;
    QString error;
    if (ParseMachineRecipe(kvfuzz::Bytes(data, size), machine.modules, &values, &error)) {
        for (const RecipeAssignment& a : values) {
            KV_FUZZ_CHECK(a.variable && a.variable->m_pGlobal);
            KV_FUZZ_CHECK(!a.tick ||
                          (a.variable->m_pGlobal->m_nRW != 2 && a.variable->m_pGlobal->m_nShowType != 4));
        }
    } else {
        KV_FUZZ_CHECK(values.empty() && error.startsWith(u'['));
    }

    // Values from the input, inside each variable's range, written and read back.
    std::size_t at = 0;
    std::map<CProjectVariable*, std::int64_t> set;
    for (CProjectModule* m : machine.modules.m_Modules)
        for (CProjectVariable* v : m->m_Variables) {
            kvfuzz::SetRawFromInput(*v, data, size, at);
            if (v->m_pGlobal->m_nShowLevel != 2)
                set[v] = v->m_nRawValue;
        }
    const QByteArray file = BuildMachineRecipe(machine.modules);
    KV_FUZZ_CHECK(ParseMachineRecipe(file, machine.modules, &values, &error));
    KV_FUZZ_CHECK(values.size() == set.size());
    for (const RecipeAssignment& a : values)
        KV_FUZZ_CHECK(set.at(a.variable) == a.raw);
    return 0;
}
