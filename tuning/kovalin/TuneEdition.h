#pragma once
// What another edition's gain-tuning windows put in place of Kovalin's: the environment when none
// is given, its controllers, its loop pages and its texts. The windows take a pointer to one that
// lives as long as the program (null: Kovalin's own).
#include "motion/kovalin/MotionKit.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TCard;

namespace kovalin {

class CETune;
class CManualTune;
class CSTune;
class CTuneLimitSetting;

struct TuneEdition
{
    bool chineseOnly = false; // the Chinese texts whatever the UI language
    bool resultTable = true;  // easy tuning's result table and its button
    std::function<MotionEnv(QWidget* owner, platform::HWND receiver)> programEnv;
    std::function<std::unique_ptr<CETune>(MotionEnv)> makeEasy;
    std::function<std::unique_ptr<CManualTune>(MotionEnv)> makeManual;
    std::function<std::unique_ptr<CTuneLimitSetting>(MotionEnv)> makeLimits;
    // The loop page of dialog id 6137, 6136 or 6138.
    std::function<TCard*(UINT id, std::optional<MotionEnv> env)> makeLoopPage;
};

// The environment of a window: the given one, else the edition's program environment.
MotionEnv TuneWindowEnv(const TuneEdition* edition, const std::optional<MotionEnv>& given, QWidget* owner,
                        platform::HWND receiver);
// Of a text given in both languages, the edition's.
QString TuneTr(const TuneEdition* edition, const char* zh, const char* en);
// A string-table text in the edition's language.
QString TuneText(const TuneEdition* edition, UINT id);

} // namespace kovalin
