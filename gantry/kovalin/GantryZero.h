#pragma once
// The gantry's homing method without its window: the method chosen by its descriptions (drives
// with P2268 the full table, older ones their six methods -51..-56), the homing parameters read
// from the master and written to the master and then the slave. Texts are Chinese in every
// language.
#include "gantry/kovalin/GantryAxes.h"
#include "motion/kovalin/ZeroHoming.h"

#include <memory>
#include <vector>

namespace kovalin {

// The six methods of drives without P2268.
std::vector<std::unique_ptr<ZeroModeItem>> BuildGantryModeTable();

class CGantryZero
{
public:
    explicit CGantryZero(const CGantryAxes& axes);

    // The method table of the drive, the Chinese texts, and the master's values (`homing` works on
    // the master).
    void OnInitDialog(CZeroHoming& homing) const;
    // The checks, then the master and then the slave; each outcome said. FALSE when nothing or not
    // everything was written.
    BOOL OnWrite(CZeroHoming& homing) const;

private:
    const CGantryAxes& m_axes;
};

} // namespace kovalin
