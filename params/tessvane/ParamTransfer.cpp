/*
 * Moves parameter values between value records and a slave's registers, one after the other, and
 * reports failures and progress to a sink. A read collects widened raw values in a result list
 * without changing the records; ApplyReadResults stores them afterwards. A write takes the raw set
 * values straight from the records. Both loops look at the quit flag before each parameter, so an
 * access already begun runs to its end.
 */
#include "params/tessvane/ParamTransfer.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/LangText.h"

namespace tessvane {

namespace {

// Handed to the link with each register access; the workers themselves do not repeat a failed one.
constexpr int kAttempts = 10;

// Fills the message of the key with code and name. Without a definition the record's own code is
// used and the name stays empty.
QString CodeAndName(const QString& key, const CProjectVariable& variable)
{
    const CGlobalVariable* d = variable.m_pGlobal;
    return platform::FormatText(platform::GetLangString(key),
                                {d ? d->m_strCode : variable.m_strCode, d ? d->m_strName : QString()});
}

} // namespace

// For width 16 only the low half counts: 0xFFFE gives -2 when signed and 65534 when unsigned. Any
// other width is taken as 32 bits, where 0xFFFFFFFE gives -2 or 4294967294.
std::int64_t WidenRegister(const CGlobalVariable& definition, UINT value)
{
    if (definition.m_nWidth == 16)
        return definition.m_nSign ? static_cast<std::int64_t>(static_cast<std::int16_t>(value & 0xFFFF))
                                  : static_cast<std::int64_t>(value & 0xFFFF);
    return definition.m_nSign ? static_cast<std::int64_t>(static_cast<std::int32_t>(value))
                              : static_cast<std::int64_t>(value);
}

bool RunVariableRead(const std::vector<CProjectVariable*>& list, BOOL allowFactory, BOOL lowWordFirst,
                     kovalin::CInterfaceModbusRtu& link, const std::atomic<bool>& quit,
                     kovalin::ITransferSink& sink, std::vector<VariableReadResult>* results)
{
    bool failed = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (quit)
            return false;
        CProjectVariable* variable = list[i];
        const CGlobalVariable* d = variable ? variable->m_pGlobal : nullptr;
        if (!d || (d->m_bNeedFactoryPassword && !allowFactory))
            continue;
        UINT value = 0;
        // A width other than 16 or 32 leaves this FALSE, so the parameter is reported as failed
        // without any access to the link.
        BOOL ok = FALSE;
        if (d->m_nWidth == 16)
            ok = link.ReadReg16(static_cast<UINT>(d->m_nAddress), &value, kAttempts);
        else if (d->m_nWidth == 32)
            ok = link.ReadReg32(static_cast<UINT>(d->m_nAddress), &value, lowWordFirst, kAttempts);
        if (ok) {
            if (results)
                results->push_back({variable, WidenRegister(*d, value)});
        } else {
            sink.Line(ReadFailedText(*variable));
            failed = true;
        }
        // The step is the place in the list, not a count of reads. If the second of three entries
        // is skipped, the sink gets 1 and then 3.
        sink.Progress(static_cast<int>(i) + 1);
    }
    return failed;
}

// The records and their definitions must still exist when this runs. The definition is used
// without a check because RunVariableRead adds no result without one.
void ApplyReadResults(const std::vector<VariableReadResult>& results, BOOL storeAsSetValue)
{
    for (const VariableReadResult& r : results) {
        if (storeAsSetValue) {
            r.variable->m_nRawValue = r.raw;
            r.variable->m_bRawValid = 1;
        } else {
            r.variable->SetValueText(r.variable->m_pGlobal->GetValueText(r.raw));
        }
    }
}

// The list decides what is written: m_bRawValid and the factory password flag are not looked at
// here.
bool RunVariableWrite(const std::vector<CProjectVariable*>& list, BOOL lowWordFirst,
                      kovalin::CInterfaceModbusRtu& link, const std::atomic<bool>& quit,
                      kovalin::ITransferSink& sink)
{
    bool failed = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (quit)
            return false;
        const CProjectVariable* variable = list[i];
        const CGlobalVariable* d = variable ? variable->m_pGlobal : nullptr;
        if (!d)
            continue;
        // The mask keeps the two's complement bits of a negative value: -2 becomes 0xFFFFFFFE.
        const UINT value = static_cast<UINT>(variable->m_nRawValue & 0xFFFFFFFF);
        BOOL ok = FALSE;
        if (d->m_nWidth == 16)
            ok = link.WriteReg16(static_cast<UINT>(d->m_nAddress), value, kAttempts);
        else if (d->m_nWidth == 32)
            ok = link.WriteReg32(static_cast<UINT>(d->m_nAddress), value, lowWordFirst, kAttempts);
        if (!ok) {
            sink.Line(WriteFailedText(*variable));
            failed = true;
        }
        sink.Progress(static_cast<int>(i) + 1);
    }
    return failed;
}

QString ReadFailedText(const CProjectVariable& variable)
{
    return CodeAndName(QStringLiteral("IDS_DlgParamDownload_3"), variable);
}

QString WriteFailedText(const CProjectVariable& variable)
{
    return CodeAndName(QStringLiteral("IDS_DlgParamUpload_3"), variable);
}

// Number 7 gives "【007】【name】". The name is appended after formatting, so a percent sign in it is
// not read as a format.
QString UploadListLine(int number, const CGlobalVariable& definition)
{
    return QString::asprintf("【%03d】【", number) + definition.m_strName + QString::fromUtf8("】");
}

} // namespace tessvane
