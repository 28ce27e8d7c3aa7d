#include "params/kovalin/ParamTransfer.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/ParamMap.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

constexpr int kAttempts = 10;

const IOConfigParam* PolarityInput(const CDBPARAMETER& p, const IOConfigArray& inputs)
{
    return p.m_strCode.contains(QLatin1String("P03")) ? FindDIDefinition(p.m_strCode, inputs) : nullptr;
}

BOOL Write16(const TransferLink& link, const CDBPARAMETER& p)
{
    return link.link->WriteReg16(static_cast<UINT>(p.m_nAddress),
                                 static_cast<UINT>(p.m_nCurValue & 0xFFFFFFFF), kAttempts);
}

BOOL ReadByCode(const TransferLink& link, const QString& code, double* value)
{
    return link.readByCode ? link.readByCode(code, value)
                           : ReadParamByCode(link.codes, code, link.link, value, kAttempts);
}

} // namespace

QString WriteFailedLine(const CDBPARAMETER& param)
{
    return FormatText(LoadResString(6350), {param.m_strCode, param.m_strName});
}

QString ReadFailedLine(const CDBPARAMETER& param)
{
    return FormatText(LoadResString(6349), {param.m_strCode, param.m_strName});
}

void SplitWriteStages(const QList<CDBPARAMETER>& list, const IOConfigArray& inputs,
                      QList<CDBPARAMETER>* first, QList<CDBPARAMETER>* polarities)
{
    first->clear();
    polarities->clear();
    auto leading = [](const CDBPARAMETER& p) {
        return p.m_strCode == QLatin1String("P0512") || p.m_strCode == QLatin1String("P1A00");
    };
    for (const CDBPARAMETER& p : list)
        if (leading(p))
            first->append(p);
    for (const CDBPARAMETER& p : list) {
        if (leading(p))
            continue;
        if (PolarityInput(p, inputs))
            polarities->append(p);
        else
            first->append(p);
    }
}

bool RunParamWrite(const QList<CDBPARAMETER>& list, const IOConfigArray& inputs, const TransferLink& link,
                   const std::atomic<bool>& quit, ITransferSink& sink)
{
    QList<CDBPARAMETER> first, polarities;
    SplitWriteStages(list, inputs, &first, &polarities);
    bool failed = false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (quit)
            return failed;
        const CDBPARAMETER& p = first[i];
        BOOL ok = FALSE;
        if (p.m_nWidth == 16)
            ok = Write16(link, p);
        else if (p.m_nWidth == 32)
            ok = link.link->WriteReg32(static_cast<UINT>(p.m_nAddress),
                                       static_cast<UINT>(p.m_nCurValue & 0xFFFFFFFF), link.lowWordFirst,
                                       kAttempts);
        if (!ok) {
            sink.Line(WriteFailedLine(p));
            failed = true;
        }
        sink.Progress(static_cast<int>(i) + 1);
    }
    // An input whose function is on while its polarity is to become 1 would switch with the
    // polarity: those polarities go last, every one of them, in list order.
    QList<const CDBPARAMETER*> heldBack;
    for (const CDBPARAMETER& p : polarities) {
        if (quit)
            return failed;
        const IOConfigParam* input = PolarityInput(p, inputs);
        double function = 0;
        if (p.m_nCurValue == 1 && input && ReadByCode(link, input->m_strFuncName, &function) &&
            function == 1.0) {
            heldBack.append(&p);
            continue;
        }
        if (!Write16(link, p)) {
            sink.Line(WriteFailedLine(p));
            failed = true;
        }
    }
    for (const CDBPARAMETER* p : heldBack) {
        if (quit)
            break;
        if (!Write16(link, *p)) {
            sink.Line(WriteFailedLine(*p));
            failed = true;
        }
    }
    if (!quit)
        sink.Progress(static_cast<int>(list.size()));
    return failed;
}

bool RunParamRead(const QList<CDBPARAMETER>& list, BOOL factoryAccess, BOOL storeRaw,
                  const TransferLink& link, CParamMap& map, const std::atomic<bool>& quit,
                  ITransferSink& sink)
{
    bool failed = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (quit)
            return failed;
        const CDBPARAMETER& p = list[i];
        if (p.m_bNeedFactoryPassword && !factoryAccess)
            continue;
        UINT value = 0;
        BOOL ok = FALSE;
        std::int64_t raw = 0;
        if (p.m_nWidth == 16) {
            ok = link.link->ReadReg16(static_cast<UINT>(p.m_nAddress), &value, kAttempts);
            raw = p.m_nSign ? static_cast<std::int16_t>(value & 0xFFFF) : static_cast<std::int64_t>(value);
        } else if (p.m_nWidth == 32) {
            ok = link.link->ReadReg32(static_cast<UINT>(p.m_nAddress), &value, link.lowWordFirst, kAttempts);
            raw = p.m_nSign ? static_cast<std::int64_t>(static_cast<std::int32_t>(value))
                            : static_cast<std::int64_t>(value);
        }
        if (ok) {
            map.Update(p.m_strCode, [&](CDBPARAMETER& record) {
                if (storeRaw) {
                    record.m_nCurValue = raw;
                    record.m_bValueValid = 1;
                } else {
                    record.m_strValue = p.GetValueText(raw);
                }
            });
        } else {
            sink.Line(ReadFailedLine(p));
            failed = true;
        }
        sink.Progress(static_cast<int>(i) + 1);
    }
    return failed;
}

} // namespace kovalin
