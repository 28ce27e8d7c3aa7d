/*
 * Keeps the process-wide scope state and capture flag in function-local statics, built on first
 * use.
 */
#include "scope/tessvane/ScopeState.h"

namespace tessvane {

ScopeProgramState& GetScopeProgramState()
{
    static ScopeProgramState state;
    return state;
}

std::atomic<int>& ScopeCaptureRunFlag()
{
    static std::atomic<int> flag{0};
    return flag;
}

int GetSavedBitMask(const std::vector<BitSetCh>& masks, int id)
{
    // The first match wins, the same entry SetSavedBitMask replaces.
    for (const BitSetCh& m : masks)
        if (m.id == id)
            return m.mask;
    return 0;
}

} // namespace tessvane
