// Parameter access by code over the drive link.
#include "params/kovalin/ParamByCode.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/DBParameter.h"

#include <cstdint>

namespace kovalin {

namespace {

std::int64_t SignHandled(const CDBPARAMETER& rec, UINT raw)
{
    if (rec.m_nWidth == 16)
        return rec.m_nSign ? static_cast<std::int64_t>(static_cast<std::int16_t>(raw & 0xFFFF))
                           : static_cast<std::int64_t>(raw & 0xFFFF);
    return rec.m_nSign ? static_cast<std::int64_t>(static_cast<std::int32_t>(raw))
                       : static_cast<std::int64_t>(raw);
}

} // namespace

BOOL ReadParamByCode(const CCodeResolver* codes, const QString& code, CInterfaceModbusRtu* link,
                     double* value, int retries)
{
    CDBPARAMETER rec;
    if (!link || !codes || !codes->ResolveCode(code, rec))
        return FALSE;
    UINT raw = 0;
    const BOOL ok = rec.m_nWidth == 16 ? link->ReadReg16(static_cast<UINT>(rec.m_nAddress), &raw, retries)
                                       : link->ReadReg32(static_cast<UINT>(rec.m_nAddress), &raw,
                                                         codes->ResolveLowWordFirst(), retries);
    if (!ok)
        return FALSE;
    if (value)
        *value = rec.RawToValue(SignHandled(rec, raw));
    return TRUE;
}

BOOL ReadParamTextByCode(const CCodeResolver* codes, const QString& code, CInterfaceModbusRtu* link,
                         QString* text, int retries, BOOL exactRetries)
{
    CDBPARAMETER rec;
    if (!link || !codes || !codes->ResolveCode(code, rec))
        return FALSE;
    UINT raw = 0;
    const BOOL ok =
        rec.m_nWidth == 16
            ? link->ReadReg16(static_cast<UINT>(rec.m_nAddress), &raw, exactRetries ? retries : 10)
            : link->ReadReg32(static_cast<UINT>(rec.m_nAddress), &raw, codes->ResolveLowWordFirst(), retries);
    if (!ok)
        return FALSE;
    if (text)
        *text = rec.FormatValue(rec.RawToValue(SignHandled(rec, raw)));
    return TRUE;
}

BOOL WriteParamByCode(const CCodeResolver* codes, const QString& code, CInterfaceModbusRtu* link,
                      double value)
{
    CDBPARAMETER rec;
    if (!link || !codes || !codes->ResolveCode(code, rec))
        return FALSE;
    const auto raw = static_cast<UINT>(rec.ValueToRaw(value));
    if (rec.m_nWidth == 16)
        return link->WriteReg16(static_cast<UINT>(rec.m_nAddress), raw, 10);
    return link->WriteReg32(static_cast<UINT>(rec.m_nAddress), raw, codes->ResolveLowWordFirst(), 10);
}

namespace {

// The record's value text after its read: the select text of select items, else the number.
BOOL StoreRecordText(CDBPARAMETER* record, BOOL ok, UINT raw)
{
    if (!ok) {
        record->m_strValue = QStringLiteral("--");
        return FALSE;
    }
    const std::int64_t value = SignHandled(*record, raw);
    if (record->m_nInput == 1 && !record->m_arrSelects.isEmpty()) {
        QString text;
        for (const auto& s : record->m_arrSelects)
            if (s.m_nValue == value) {
                text = s.m_strText;
                break;
            }
        record->m_strValue = text;
    } else {
        record->m_strValue = record->FormatValue(record->RawToValue(value));
    }
    return TRUE;
}

} // namespace

BOOL ReadParamToRecord(const CCodeResolver* codes, CDBPARAMETER* record, CModbusRTUOper* oper, int retries)
{
    if (!record || !oper || !codes)
        return FALSE;
    UINT raw = 0;
    // The oper's own register reads (not a replaced slot): exchanges straight on the master.
    const UINT reg = static_cast<UINT>(record->m_nAddress);
    const BOOL ok = record->m_nWidth == 16
                        ? oper->CModbusRTUOper::ReadReg16(reg, &raw, retries)
                        : oper->CModbusRTUOper::ReadReg32(reg, &raw, codes->ResolveLowWordFirst(), retries);
    return StoreRecordText(record, ok, raw);
}

BOOL ReadParamToRecord(const CCodeResolver* codes, CDBPARAMETER* record, CInterfaceModbusRtu* link,
                       int retries)
{
    if (!record || !link || !codes)
        return FALSE;
    UINT raw = 0;
    const UINT reg = static_cast<UINT>(record->m_nAddress);
    const BOOL ok = record->m_nWidth == 16
                        ? link->ReadReg16(reg, &raw, retries)
                        : link->ReadReg32(reg, &raw, codes->ResolveLowWordFirst(), retries);
    return StoreRecordText(record, ok, raw);
}

BOOL CheckParamRangeByCode(const CCodeResolver* codes, const QString& code, double value, QString& text)
{
    text.clear();
    CDBPARAMETER record;
    if (!codes || !codes->ResolveCode(code, record))
        return TRUE;
    return CheckParamValueRange(record, value, text);
}

QString ParamRangeTextByCode(const CCodeResolver* codes, const QString& code)
{
    CDBPARAMETER record;
    if (!codes || !codes->ResolveCode(code, record))
        return QString();
    return FormatParamRangeText(record);
}

} // namespace kovalin
