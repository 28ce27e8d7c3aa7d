#include "setup/kovalin/BackupRestore.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Log.h"

#include <map>

namespace kovalin {

namespace {

bool IsCode(const QString& code, const char* other)
{
    return code.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

} // namespace

QString BusAddressCode(int commType)
{
    switch (commType) {
    case COMM_TYPE_ECAT:
        return QStringLiteral("P0A13");
    case COMM_TYPE_485:
        return QStringLiteral("P0A00");
    case COMM_TYPE_CANOPEN:
        return QStringLiteral("P0A10");
    default:
        return {};
    }
}

void WriteConfiguredAccessCode(CInterfaceModbusRtu* link, const QString& code, const char* context)
{
    bool ok = false;
    const UINT value = code.trimmed().toUInt(&ok, 0);
    if (!ok || code.trimmed().isEmpty()) {
        platform::LogWarning(QStringLiteral("%1: no factory access code configured; 0x0500 not written")
                                 .arg(QString::fromLatin1(context)));
        return;
    }
    if (link)
        link->WriteReg16(0x0500, value & 0xFFFF, 10); // the drive answers what it allows
}

BackupResult ReadAllParameters(const BackupContext& context, bool withMotor, const std::atomic<bool>& stop,
                               const BackupProgress& progress)
{
    BackupResult result;
    const int count = static_cast<int>(context.params.size());
    if (progress)
        progress(0, count);
    for (int i = 0; i < count && !stop; ++i) {
        const QString& code = context.params[i].m_strCode;
        const QString group = code.left(3);
        if (!withMotor && (IsCode(group, "P00") || IsCode(group, "P01")))
            continue;
        if (IsCode(code, "P0500"))
            continue; // never read, never in a file
        double value = 0;
        if (ReadParamByCode(context.codes, code, context.link, &value, 10))
            result.values.append({code, value});
        else
            result.unread.append(code);
        if (progress)
            progress(i, count);
    }
    // the versions of the header; a failed read leaves 0
    UINT product = 0, special = 0;
    if (context.link) {
        if (context.link->ReadReg16(0x0200, &product, 10))
            result.header.productVersion = static_cast<std::int32_t>(product);
        const BOOL lowFirst = context.codes ? context.codes->ResolveLowWordFirst() : TRUE;
        if (context.link->ReadReg32(0x0202, &special, lowFirst, 10))
            result.header.nonstandardVersion = static_cast<std::int32_t>(special);
    }
    return result;
}

QByteArray BuildBackupText(const BackupContext& context, const BackupResult& result)
{
    QList<CDBPARAMETER> params;
    for (const ParamCodeValue& v : result.values) {
        CDBPARAMETER record;
        if (!context.codes || !context.codes->ResolveCode(v.code, record))
            continue;
        record.m_nCurValue = record.ValueToRaw(v.value);
        params.append(record);
    }
    return BuildRecipeText(RecipeKind::ReadAndSave, context.database, result.header, params);
}

bool ParseRestoreFile(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                      QList<RecipeValue>* values, QString* error)
{
    return ParseRecipe(bytes, fileName, map, values, error);
}

RestoreResult WriteAllParameters(const BackupContext& context, const QList<RecipeValue>& values,
                                 const std::atomic<bool>& stop, const BackupProgress& progress)
{
    RestoreResult result;
    const int count = static_cast<int>(values.size());
    const auto record = [&context](const QString& code, CDBPARAMETER& out) {
        return context.codes && context.codes->ResolveCode(code, out);
    };
    const auto write = [&](const RecipeValue& v) {
        CDBPARAMETER r;
        if (record(v.code, r) && WriteParamByCode(context.codes, v.code, context.link, r.RawToValue(v.raw))) {
            ++result.written;
        } else if (!result.failed.contains(v.code)) {
            result.failed.append(v.code);
        }
    };
    if (progress)
        progress(0, count);
    // the brake and the self-tuning mode first: the drive must know them before the rest
    for (const RecipeValue& v : values)
        if (v.code == QLatin1String("P0512") || v.code == QLatin1String("P1A00"))
            write(v);
    std::vector<std::pair<RecipeValue, IOConfigParam>> held;
    for (int i = 0; i < count && !stop; ++i) {
        const RecipeValue& v = values[i];
        CDBPARAMETER r;
        if (!record(v.code, r) || r.m_nRW == 2 || IsCode(v.code, "P0500")) {
            if (progress)
                progress(i, count);
            continue;
        }
        if (v.code.contains(QLatin1String("P03"))) {
            if (const IOConfigParam* input = FindDIDefinition(v.code, context.inputs)) {
                held.emplace_back(v, *input);
                continue;
            }
        }
        write(v);
        if (progress)
            progress(i, count);
    }
    if (stop)
        return result;
    // the polarity of the input that carries function 1 (servo on) goes last when it is to be 1:
    // an earlier change would switch the servo while the rest is still being written
    std::vector<RecipeValue> last;
    for (const auto& [v, input] : held) {
        CDBPARAMETER r;
        double function = 0;
        const bool toOne = record(v.code, r) && r.RawToValue(v.raw) == 1.0;
        if (toOne && ReadParamByCode(context.codes, input.m_strFuncName, context.link, &function, 10) &&
            function == 1.0)
            last.push_back(v);
        else
            write(v);
    }
    for (const RecipeValue& v : last)
        write(v);
    return result;
}

} // namespace kovalin
