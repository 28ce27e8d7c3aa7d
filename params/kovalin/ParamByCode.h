#pragma once
// Parameter access by code: a code resolver (the settings object of either edition) gives the
// register, width, sign, scaling and word order; the drive link does the reads and writes. Unknown
// codes, or no resolver: FALSE, no drive access.
#include "platform/WinTypes.h"

#include <QString>

namespace kovalin {

class CDBPARAMETER;
class CInterfaceModbusRtu;
class CModbusRTUOper;

// What by-code access needs of the settings. Both editions' settings implement it (Tessvane's for
// one slave's model); safe to call from any thread.
class CCodeResolver
{
public:
    virtual ~CCodeResolver() = default;
    // Copies the definition of `code` in the drive's model out; FALSE (record untouched) when the
    // model has no such code.
    virtual BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const = 0;
    // The word order of 32-bit registers on this link.
    virtual BOOL ResolveLowWordFirst() const = 0;
};

BOOL ReadParamByCode(const CCodeResolver* codes, const QString& code, CInterfaceModbusRtu* link,
                     double* value, int retries);
// A 16-bit code is read with 10 attempts whatever `retries` says, unless `exactRetries` (the polls
// that must not retry).
BOOL ReadParamTextByCode(const CCodeResolver* codes, const QString& code, CInterfaceModbusRtu* link,
                         QString* text, int retries, BOOL exactRetries = FALSE);
BOOL WriteParamByCode(const CCodeResolver* codes, const QString& code, CInterfaceModbusRtu* link,
                      double value);
// Reads straight on the master into the record's value text ("--" on failure). Pass a copy, not
// a record held through a CParamMap::Ref: the read takes the bus lock, and workers look records
// up while they hold the bus lock, so holding the map's lock across the read can deadlock.
BOOL ReadParamToRecord(const CCodeResolver* codes, CDBPARAMETER* record, CModbusRTUOper* oper, int retries);
// The same through any drive link (the fake, a slave's link).
BOOL ReadParamToRecord(const CCodeResolver* codes, CDBPARAMETER* record, CInterfaceModbusRtu* link,
                       int retries);

// TRUE when `value` lies in [min, max] of the code's definition, or the code (or the resolver) is
// unknown; else FALSE and `text` = "<name>超出设定范围[<min>, <max>]".
BOOL CheckParamRangeByCode(const CCodeResolver* codes, const QString& code, double value, QString& text);
// "<unit> [<min>, <max>]" of the code's definition; empty for an unknown code.
QString ParamRangeTextByCode(const CCodeResolver* codes, const QString& code);

} // namespace kovalin
