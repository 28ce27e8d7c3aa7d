#pragma once
// What another edition's identification windows put in place of Kovalin's: its controllers and
// what its pages leave out, besides the language and environment of every edition's windows. The
// windows take a pointer to one that lives as long as the program (null: Kovalin's own).
#include "motion/kovalin/MotionKit.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace kovalin {

class CCurrentLoopTune;
class CDDLIdentify;
class CInertiaIdentify;
class CUVWIdentify;

struct IdentifyEdition : WindowEdition
{
    std::function<std::unique_ptr<CInertiaIdentify>(MotionEnv)> makeInertia;
    std::function<std::unique_ptr<CUVWIdentify>(MotionEnv)> makeUvw;
    std::function<std::unique_ptr<CDDLIdentify>(MotionEnv)> makePole;
    std::function<std::unique_ptr<CCurrentLoopTune>(MotionEnv)> makeLoop;
    QStringList inertiaModes; // the inertia identification's patterns; empty: Kovalin's four
    bool verticalNote = true; // the inertia identification's note on vertical axes
    bool phaseStatus = true;  // the UVW page's phase-sequence status line
    bool hall = true;         // the pole page's Hall sensors option
};

// The edition's controller when it makes one, else Kovalin's.
template <class T, class Make> std::unique_ptr<T> MakeIdentify(const Make& make, MotionEnv env)
{
    return make ? make(std::move(env)) : std::make_unique<T>(std::move(env));
}

} // namespace kovalin
