// Tessvane's motor parameter files: any bytes change only rows whose code they name, never give a
// row a value outside its range, tick only what the rotary dialog read; what is taken, written
// and read again stays the same.
#include "fuzz/FuzzSupport.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"
#include "setup/tessvane/MotorSetup.h"

using namespace tessvane;

namespace {

// Each input builds three 16-bit rows from nothing, so no state passes from one run to the next.
// The input is applied once, and each row must then be either ticked with a value in range or left
// as it was, which the starting raw value 7 shows. Last, the rows' own file is applied over them
// and must be accepted whole and change no value.
struct Slave
{
    CGlobalModule global;
    CProjectModule module;
    Slave()
    {
        Add("P0011", 2, 0, 0, 65535, 0);
        Add("P0120", 0, 1, -32768, 32767, 0);
        Add("P0121", 0, 0, 0, 0xFFFF, 1);
    }
    void Add(const char* code, int decimals, int sign, std::int64_t min, std::int64_t max, int hex)
    {
        auto* d = new CGlobalVariable;
        d->m_strCode = QString::fromLatin1(code);
        d->m_nWidth = 16;
        d->m_nDecimalPlaces = decimals;
        d->m_nSign = sign;
        d->m_nMin = min;
        d->m_nMax = max;
        d->m_nShowType = hex;
        d->m_bMotorParam = 1;
        global.m_Variables.Add(d->m_strCode, d);
        auto* v = new CProjectVariable;
        v->m_strCode = d->m_strCode;
        v->m_pGlobal = d;
        v->m_nRawValue = 7;
        module.AddVariable(v);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Slave slave;
    CMotorParamRows rows(CMotorParamRows::Kind::Motor, MotionEnv{}, &slave.module);
    rows.BuildRows();
    KV_FUZZ_CHECK(rows.RowCount() == 3);
    rows.ApplyFile(kvfuzz::Bytes(data, size));
    for (int i = 0; i < rows.RowCount(); ++i) {
        const CProjectVariable* v = rows.Row(i);
        // Tick and validity must agree in both directions: a row ticked without a value fails
        // here, and so does a row given a value but no tick.
        KV_FUZZ_CHECK(v->m_bChecked == v->m_bRawValid);
        if (v->m_bRawValid)
            KV_FUZZ_CHECK(v->m_nRawValue >= v->m_pGlobal->m_nMin && v->m_nRawValue <= v->m_pGlobal->m_nMax);
        else
            KV_FUZZ_CHECK(v->m_nRawValue == 7);
    }
    // The values are copied out before the second pass because ApplyFile writes into these same
    // rows; comparing afterwards without a copy would compare each row with itself.
    std::vector<std::int64_t> taken;
    for (int i = 0; i < rows.RowCount(); ++i)
        taken.push_back(rows.Row(i)->m_nRawValue);
    const QStringList refused = rows.ApplyFile(rows.FileBytes());
    KV_FUZZ_CHECK(refused.isEmpty());
    for (int i = 0; i < rows.RowCount(); ++i)
        KV_FUZZ_CHECK(rows.Row(i)->m_nRawValue == taken[size_t(i)]);
    return 0;
}
