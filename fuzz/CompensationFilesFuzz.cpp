// Compensation files: the four readers and the line splitter take any bytes; a table read and
// written as a compensation file reads back the same positions and compensations (to the six
// decimals written), numbered from 1.
#include "fuzz/FuzzSupport.h"
#include "gantry/CompensationTable.h"
#include "platform/SplitBySpace.h"

#include <cmath>

using namespace gantry;

namespace {

bool Near(double a, double b)
{
    if (std::isnan(a))
        return std::isnan(b);
    if (std::isinf(a))
        return a == b;
    return std::fabs(a - b) <= 1e-6 + std::fabs(a) * 1e-15;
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
    QStringList fields;
    SplitBySpace(fields, QString::fromLatin1(bytes));
    for (const QString& f : fields)
        KV_FUZZ_CHECK(!f.isEmpty() && !f.contains(u' '));
    CompensationTable tables[4];
    ReadCompensationData(bytes, tables[0]);
    ReadTargetData(bytes, TableShape::TwoWay, tables[1]);
    ReadTargetData(bytes, TableShape::OneWay, tables[2]);
    ReadAngleData(bytes, tables[3]);
    // the two-way reader doubles the one-way one's targets
    KV_FUZZ_CHECK(tables[1].size() == 2 * tables[2].size());
    for (const CompensationTable& t : tables) {
        TableSettings s;
        DeriveTableSettings(t, TableShape::TwoWay, s);
        (void)ComputeBacklashError(t);
        CompensationTable back;
        ReadCompensationData(CompensationFileBytes(t), back);
        KV_FUZZ_CHECK(back.size() == t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            KV_FUZZ_CHECK(back[i].index == static_cast<int>(i) + 1);
            KV_FUZZ_CHECK(Near(t[i].position, back[i].position));
            KV_FUZZ_CHECK(Near(t[i].compensation, back[i].compensation));
        }
    }
    return 0;
}
