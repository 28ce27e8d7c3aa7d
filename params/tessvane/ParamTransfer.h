#pragma once
// The workers of Tessvane's transfer dialogs: reading a list of a slave's parameters and writing
// their set values, one parameter after the other through one slave's link. The read worker keeps
// what it read in its results; the caller stores them into the variables on its own thread once
// the worker ended, so the view never paints a half-written record.
#include "params/kovalin/ParamTransfer.h"
#include "params/tessvane/ProjectModule.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace kovalin {
class CInterfaceModbusRtu;
}

namespace tessvane {

struct VariableReadResult
{
    CProjectVariable* variable = nullptr;
    std::int64_t raw = 0; // widened by the definition's sign
};

// The raw value of a register as the definition reads it: signed from bit 15 or bit 31 when
// the definition is signed, else unsigned.
std::int64_t WidenRegister(const CGlobalVariable& definition, UINT value);

// Reads every variable with a definition (one needing the factory password only with
// allowFactory) through `link`, a slave's link; a progress step per parameter read. True when a
// read failed; false also when `quit` stopped the loop.
bool RunVariableRead(const std::vector<CProjectVariable*>& list, BOOL allowFactory, BOOL lowWordFirst,
                     kovalin::CInterfaceModbusRtu& link, const std::atomic<bool>& quit,
                     kovalin::ITransferSink& sink, std::vector<VariableReadResult>* results);
// On the caller's thread after the worker: the set value (raw, valid) or the current-value text.
void ApplyReadResults(const std::vector<VariableReadResult>& results, BOOL storeAsSetValue);

// Writes the low 32 bits of each variable's set value; a progress step per parameter, also after
// a failure. True when a write failed; false also when `quit` stopped the loop.
bool RunVariableWrite(const std::vector<CProjectVariable*>& list, BOOL lowWordFirst,
                      kovalin::CInterfaceModbusRtu& link, const std::atomic<bool>& quit,
                      kovalin::ITransferSink& sink);

// The failure lines of the read and the write, in the UI language.
QString ReadFailedText(const CProjectVariable& variable);
QString WriteFailedText(const CProjectVariable& variable);
// The confirmation list's line of the n-th parameter (from 1).
QString UploadListLine(int number, const CGlobalVariable& definition);

} // namespace tessvane
