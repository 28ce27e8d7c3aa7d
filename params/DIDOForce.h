#pragma once
// Forcing a drive's digital inputs and outputs, as both editions' DI/DO monitors do it: the force
// mode register and the two level words, changed one terminal at a time by reading the word and
// writing it back. A checked force box drives its terminal high: an input's bit cleared (a set bit
// forces the input low), an output's bit set.
#include "link/kovalin/InterfaceModbusRtu.h"

#include <optional>

namespace params {

constexpr UINT kForceModeRegister = 0x031E;   // 0 off, 1 inputs, 2 outputs, 3 both
constexpr UINT kInputForceRegister = 0x031F;  // DI levels
constexpr UINT kOutputForceRegister = 0x0320; // DO levels
constexpr int kForceAttempts = 10;

enum ForceMode : UINT
{
    kForceOff = 0,
    kForceInputs = 1,
    kForceOutputs = 2,
    kForceBoth = 3
};

enum class ForceGroup
{
    Inputs,
    Outputs
};

// `word` with terminal `bit` as a box in state `checked` wants it.
WORD ForceLevelWord(ForceGroup group, WORD word, int bit, bool checked);

struct ForceLevelResult
{
    bool read = false;    // the word was read; nothing was written when not
    bool written = false; // the changed word landed
    WORD word = 0;        // the word written
};
// Reads the group's level word, changes the terminal's bit and writes the word back.
ForceLevelResult SetForceLevel(kovalin::CInterfaceModbusRtu& link, ForceGroup group, int bit, bool checked);

BOOL WriteForceMode(kovalin::CInterfaceModbusRtu& link, UINT mode);

// Ends forcing: the mode 0, then the inputs' level word when one is given, then the outputs all
// low; every write is made whatever the one before did. True when all landed.
bool ReleaseForce(kovalin::CInterfaceModbusRtu& link, std::optional<WORD> inputsAllLow);

} // namespace params
