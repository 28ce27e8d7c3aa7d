#include "params/DIDOForce.h"

namespace params {

WORD ForceLevelWord(ForceGroup group, WORD word, int bit, bool checked)
{
    const WORD mask = static_cast<WORD>(1u << bit);
    const bool set = group == ForceGroup::Outputs ? checked : !checked;
    return static_cast<WORD>(set ? (word | mask) : (word & ~mask));
}

ForceLevelResult SetForceLevel(kovalin::CInterfaceModbusRtu& link, ForceGroup group, int bit, bool checked)
{
    ForceLevelResult result;
    if (bit < 0 || bit > 15)
        return result;
    const UINT reg = group == ForceGroup::Inputs ? kInputForceRegister : kOutputForceRegister;
    UINT word = 0;
    if (!link.ReadReg16(reg, &word, kForceAttempts))
        return result;
    result.read = true;
    result.word = ForceLevelWord(group, static_cast<WORD>(word), bit, checked);
    result.written = link.WriteReg16(reg, result.word, kForceAttempts) != FALSE;
    return result;
}

BOOL WriteForceMode(kovalin::CInterfaceModbusRtu& link, UINT mode)
{
    return link.WriteReg16(kForceModeRegister, mode, kForceAttempts);
}

bool ReleaseForce(kovalin::CInterfaceModbusRtu& link, std::optional<WORD> inputsAllLow)
{
    bool ok = WriteForceMode(link, kForceOff) != FALSE;
    if (inputsAllLow)
        ok = link.WriteReg16(kInputForceRegister, *inputsAllLow, kForceAttempts) && ok;
    ok = link.WriteReg16(kOutputForceRegister, 0, kForceAttempts) && ok;
    return ok;
}

} // namespace params
