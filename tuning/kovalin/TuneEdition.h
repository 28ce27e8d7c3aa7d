#pragma once
// What another edition's gain-tuning windows put in place of Kovalin's: its controllers, its loop
// pages, whether easy tuning keeps a result table, besides the language and environment of every
// edition's windows. The windows take a pointer to one that lives as long as the program (null:
// Kovalin's own).
#include "motion/kovalin/MotionKit.h"

#include <functional>
#include <memory>
#include <optional>

class TCard;

namespace kovalin {

class CETune;
class CManualTune;
class CSTune;
class CTuneLimitSetting;

struct TuneEdition : WindowEdition
{
    bool resultTable = true; // easy tuning's result table and its button
    std::function<std::unique_ptr<CETune>(MotionEnv)> makeEasy;
    std::function<std::unique_ptr<CManualTune>(MotionEnv)> makeManual;
    std::function<std::unique_ptr<CTuneLimitSetting>(MotionEnv)> makeLimits;
    // The loop page of dialog id 6137, 6136 or 6138.
    std::function<TCard*(UINT id, std::optional<MotionEnv> env)> makeLoopPage;
};

} // namespace kovalin
