#pragma once
// The gantry's inertia step without its window: the master's inertia identification with the
// gantry's checks (both axes' pole state through the master, the older drives' follow switch) and
// the estimated ratio downloaded to both axes, halved where the two drives share the load.
#include "gantry/kovalin/GantryStep.h"
#include "gantry/kovalin/GantryWizard.h"
#include "identify/kovalin/InertiaIdentify.h"

namespace kovalin {

// The step texts of a family: V1 the string table, older the Chinese built in.
const MotionTexts* GantryStepTexts(const GantryFamily& family);

class CGantryInertia : public CInertiaIdentify
{
public:
    enum Ctrl
    {
        IDC_MAX_SPEED = 6711,
        IDC_ACC_TIME = 6712,
        IDC_RATIO = 6741,
        IDC_MODE = 6801,
        IDC_ENABLE = 6704,
        IDC_DOWNLOAD = 6742,
    };

    // `env`: the master's environment with the page's message sink.
    // `toIdentify`: sends the user to the identification step (a master without poles).
    CGantryInertia(CGantryWizard& wizard, MotionEnv env, std::function<void()> toIdentify);

    void Open() override {}
    BOOL ValidateParams() override;
    BOOL Enable() override;
    // Older: half the hundredths to the master, then the slave. V1: halved only with gantry sync
    // on (0x2217 = 1), to both.
    BOOL Download() override;
    // The 0x060A value of a ratio: its hundredths, halved (integer) when `halve`.
    static UINT RatioRaw(double ratio, bool halve);

private:
    std::function<void()> m_toIdentify;
    CGantryWizard& m_wizard;
};

} // namespace kovalin
