#pragma once
// The workers of the transfer dialogs: writing a parameter list into the drive and reading one
// into the parameter map. They run on a worker thread, tell their progress and failure lines to a
// sink (which posts them to the dialog) and return whether a counted failure happened. Every
// request goes straight after the last one; only the link's own retries pause.
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/IOConfigParam.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

namespace kovalin {

class CCodeResolver;
class CInterfaceModbusRtu;
class CParamMap;

class ITransferSink
{
public:
    virtual ~ITransferSink() = default;
    virtual void Progress(int position) = 0;
    virtual void Line(const QString& text) = 0;
};

struct TransferLink
{
    CInterfaceModbusRtu* link = nullptr;
    BOOL lowWordFirst = TRUE;
    const CCodeResolver* codes = nullptr;
    // Reads a parameter by code (the polarity rule asks for the input's function); by default
    // the by-code read through `codes`.
    std::function<BOOL(const QString& code, double* value)> readByCode;
};

// Stage 1: P0512 and P1A00 first, then the rest in order without the input polarities; stage 2:
// the polarities, each that is 1 while its input's function reads 1 held back; stage 3: those
// last, in list order. The quit flag stops every stage. True when a write failed.
bool RunParamWrite(const QList<CDBPARAMETER>& list, const IOConfigArray& inputs, const TransferLink& link,
                   const std::atomic<bool>& quit, ITransferSink& sink);
// The order RunParamWrite writes in (stage 1 list, then the polarity entries), for the list dialog
// and tests.
void SplitWriteStages(const QList<CDBPARAMETER>& list, const IOConfigArray& inputs,
                      QList<CDBPARAMETER>* first, QList<CDBPARAMETER>* polarities);
// Reads every entry (factory ones only with factoryAccess) into existing map records: the raw
// value (storeRaw) or its display text. True when a read failed.
bool RunParamRead(const QList<CDBPARAMETER>& list, BOOL factoryAccess, BOOL storeRaw,
                  const TransferLink& link, CParamMap& map, const std::atomic<bool>& quit,
                  ITransferSink& sink);

// "【写入读取失败】【code】【name】" and "【读取失败】【code】【name】" in the UI language.
QString WriteFailedLine(const CDBPARAMETER& param);
QString ReadFailedLine(const CDBPARAMETER& param);

} // namespace kovalin
