#pragma once
// Parameter access by code: the parameter map of the settings object gives the register, width,
// sign and scaling; the drive link does the reads and writes. Unknown codes: FALSE, no drive
// access.
#include "platform/WinTypes.h"

#include <QString>

namespace kovalin {

class CDBPARAMETER;
class CInterfaceModbusRtu;
class CModbusRTUOper;

BOOL ReadParamByCode(const QString& code, CInterfaceModbusRtu* link, double* value, int retries);
BOOL ReadParamTextByCode(const QString& code, CInterfaceModbusRtu* link, QString* text, int retries);
BOOL WriteParamByCode(const QString& code, CInterfaceModbusRtu* link, double value);
// Reads straight on the master into the record's value text ("--" on failure). Pass a copy, not
// a record held through a CParamMap::Ref: the read takes the bus lock, and workers look records
// up while they hold the bus lock, so holding the map's lock across the read can deadlock.
BOOL ReadParamToRecord(CDBPARAMETER* record, CModbusRTUOper* oper, int retries);

} // namespace kovalin
