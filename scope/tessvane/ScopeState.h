#pragma once
// The scope records that outlive a scope view: the trigger capture's parameter block, the six
// trigger settings, the DI and DO bit selections, the saved bit masks, and the records of the
// sampling set-up and of the monitored words.
#include "platform/WinTypes.h"
#include "scope/kovalin/TriggerSampler.h"
#include "scope/tessvane/SampleDecoding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace tessvane {

// The eleven words a recording is described with: decoder code, interval, CH1 << 8 | CH2,
// CH3 << 8 | CH4, trigger A word and level, trigger B word and level, combination, pre-trigger
// count, start (1). Kovalin's sampling words, written to the same registers
// (kovalin::kTriggerWordRegisters).
using ScopeSamplingRecord = kovalin::TriggerWords;

// What the trigger condition dialog confirmed (all 0 until then).
struct ScopeTriggerSettings
{
    std::int32_t wordA = 0;
    std::int32_t levelA = 0;
    std::int32_t wordB = 0;
    std::int32_t levelB = 0;
    std::int32_t combination = 0;
    std::int32_t preTrigger = 0;
};

// The bits of a DI or DO word that are drawn, with a name and a colour each, lowest bit first.
struct ScopeBitSelection
{
    DWORD mask = 0;
    QStringList names;
    QList<COLORREF> colors;
};

// A saved bit mask of a bit-word channel (RoruZiza/channelBit.dat).
struct BitSetCh
{
    int id = 0;
    int mask = 0;
};

// A monitored 16-bit word: its id (used as its channel address), name and the names of bits 0..15.
struct CHBit
{
    int id = 0;
    QString name;
    QStringList bitNames;
};

// The scope settings of the process ("config/scope.ini"), kept between scope views.
struct ScopeSettings
{
    int layout = 0;
    int interval = 0;
    std::array<int, 4> selections{}; // combo indexes of CH1..CH4
    int points = 4096;               // samples of one capture pass
};

struct ScopeProgramState
{
    ScopeSettings settings;
    ScopeCaptureParams captureParams; // the trigger capture's, handed to its worker
    ScopeTriggerSettings trigger;
    ScopeBitSelection diSelection;
    ScopeBitSelection doSelection;
    std::vector<BitSetCh> savedMasks; // ScopeSavedBitMasks
};

// Set while a trigger capture may go on.
std::atomic<int>& ScopeCaptureRunFlag();

// The process's one set, used from the user-interface thread.
ScopeProgramState& GetScopeProgramState();

// The saved mask of `id`, 0 when none is saved.
int GetSavedBitMask(const std::vector<BitSetCh>& masks, int id);

} // namespace tessvane
