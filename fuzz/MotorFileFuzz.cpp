// Motor parameter files (.motor and .lmotor): any bytes are refused whole or read; a refusal
// changes no row; what is read, written again and read back gives the same values.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/ParamByCode.h"
#include "setup/kovalin/MotorParams.h"

#include <QMap>

using namespace kovalin;

namespace {

// Resolves three fixed codes; the map answers lookups by code, while the table gives the same
// records in the order they were added.
class Codes : public CCodeResolver
{
public:
    Codes()
    {
        Add("P0011", 16, 1, 1, 0);
        Add("P0101", 16, 0, 0, 1);
        Add("P0102", 32, 1, 2, 0);
    }
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        auto it = m_map.find(code);
        if (it == m_map.end())
            return FALSE;
        // An unknown code returns before this, so out then keeps what the caller had in it.
        out = *it;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }
    QList<CDBPARAMETER> table;

private:
    void Add(const char* code, int width, int sign, int dec, int hex)
    {
        CDBPARAMETER r;
        r.m_strCode = QString::fromLatin1(code);
        r.m_nWidth = width;
        r.m_nSign = sign;
        r.m_nDecimalPlaces = dec;
        r.m_nShowType = hex;
        r.m_bMotorParam = 1;
        // Codes must be unique here: a repeated one would replace its map entry yet appear twice
        // in the table.
        m_map[r.m_strCode] = r;
        table.append(r);
    }
    QMap<QString, CDBPARAMETER> m_map;
};

const Codes& TheCodes()
{
    // Built once and kept until exit, because env holds its address for each input.
    static const Codes codes;
    return codes;
}

// Values the written text holds exactly.
bool Printable(const CDBPARAMETER& r, std::int64_t raw)
{
    // Hexadecimal values must fit unsigned 32 bits, so -1 is left out.
    if (r.m_nShowType == 1)
        return raw >= 0 && raw <= 0xFFFFFFFFll;
    // The limit is on the raw value, whatever the decimals: 999999999 passes, 1000000000 does not.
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
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    MotionEnv env;
    env.codes = &TheCodes();
    CMotorParamList motor(CMotorParamList::Kind::Motor, env, TheCodes().table);
    motor.BuildRows();
    CMotorParamList line(CMotorParamList::Kind::Line, env);
    // A row with a known value, so a refused file can be shown to leave it alone.
    line.Rows().push_back(MotorParamRow{QStringLiteral("P0011"), 7});
    QString problem;
    const BOOL motorRead = motor.ApplyMotorFile(bytes, &problem);
    const BOOL lineRead = line.ApplyLineMotorFile(bytes, &problem);
    // Both readers must agree on the same bytes, which lets motorRead alone decide for both below.
    KV_FUZZ_CHECK(motorRead == lineRead);
    if (!motorRead) {
        KV_FUZZ_CHECK(!problem.isEmpty());
        KV_FUZZ_CHECK(line.RowCount() == 1 && line.Row(0).value == 7);
        for (int i = 0; i < motor.RowCount(); ++i)
            KV_FUZZ_CHECK(!motor.Row(i).checked && motor.Row(i).value == 0);
        return 0;
    }
    for (const CMotorParamList* list : {&motor, &line}) {
        CMotorParamList again(CMotorParamList::Kind::Line, env);
        // A separate copy of the expected values, since reading back changes the list that wrote
        // them.
        std::vector<std::pair<QString, std::int64_t>> kept;
        for (int i = 0; i < list->RowCount(); ++i) {
            CDBPARAMETER r;
            KV_FUZZ_CHECK(list->Record(i, r));
            // A skipped row goes into neither again nor kept, so their indexes stay aligned.
            if (Printable(r, list->Row(i).value)) {
                again.Rows().push_back(list->Row(i));
                kept.emplace_back(r.m_strCode, list->Row(i).value);
            }
        }
        const QByteArray written = again.FileBytes();
        // This must succeed even when no row was kept.
        KV_FUZZ_CHECK(again.ApplyLineMotorFile(written, &problem));
        // Reading must replace the rows, not append: two kept rows give 2, not 4.
        KV_FUZZ_CHECK(again.RowCount() == static_cast<int>(kept.size()));
        for (int i = 0; i < again.RowCount(); ++i)
            KV_FUZZ_CHECK(again.Row(i).code == kept[static_cast<size_t>(i)].first &&
                          again.Row(i).value == kept[static_cast<size_t>(i)].second);
    }
    return 0;
}
