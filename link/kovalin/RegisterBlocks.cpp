/*
 * Finds a drive link's block access by a run-time cast between its base classes.
 */
#include "link/kovalin/RegisterBlocks.h"

#include "link/kovalin/InterfaceModbusRtu.h"

namespace kovalin {

CRegisterBlocks* RegisterBlocksOf(CInterfaceModbusRtu* link)
{
    return dynamic_cast<CRegisterBlocks*>(link);
}

} // namespace kovalin
