#pragma once
// One slave's parameter definitions as Kovalin's by-code access and headless controllers take
// them: each slave's own model database gives the record, so a controller over that slave's
// CSlaveLink reads and scales the parameters as Tessvane's link does.
#include "params/kovalin/ParamByCode.h"
#include "platform/WinTypes.h"

namespace tessvane {

class CGlobalVariable;
class CLinkSettings;

// A definition as Kovalin's parameter record.
void ToParamRecord(const CGlobalVariable& definition, kovalin::CDBPARAMETER& out);

class CSlaveCodes : public kovalin::CCodeResolver
{
public:
    CSlaveCodes(const CLinkSettings& settings, BYTE slave) : m_settings(settings), m_slave(slave) {}

    BOOL ResolveCode(const QString& code, kovalin::CDBPARAMETER& out) const override;
    BOOL ResolveLowWordFirst() const override;

private:
    const CLinkSettings& m_settings;
    BYTE m_slave;
};

} // namespace tessvane
