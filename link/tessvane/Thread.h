#pragma once
// Tessvane's worker thread: Kovalin's quit-flag-and-join worker under Tessvane's name. Deleting it
// sets the quit flag and waits for the routine (past the exit time-out it logs and keeps waiting);
// a worker is never terminated, since one ended inside a link call would keep the link's lock.
#include "link/kovalin/Thread.h"

namespace tessvane {

class CThread final : public kovalin::CThread
{
public:
    // Most starters wait this long before they report a late worker.
    static constexpr DWORD kExitTimeOut = 2000;

    CThread() = default;
};

} // namespace tessvane
