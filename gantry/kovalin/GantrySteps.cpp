// The step pages of the wizard frame, by family and tab.
#include "gantry/kovalin/GantryCreateSettingChildDlg.h"
#include "gantry/kovalin/GantryIdentifySettingChildDlg.h"
#include "gantry/kovalin/GantryInertiaSettingChildDlg.h"
#include "gantry/kovalin/GantryMotorSettingChildDlg.h"
#include "gantry/kovalin/GantryRunDirectionSettingChildDlg.h"
#include "gantry/kovalin/GantrySettingWizardChildDlg.h"
#include "gantry/kovalin/GantryTuneSettingChildDlg.h"
#include "gantry/kovalin/GantryZeroSettingChildDlg.h"

namespace kovalin {

// Picks the dialog template by tab and family. Step 6 gives 6911 on V1 and 6890 otherwise, the
// same pair CGantryTuneSettingChildDlg::TemplateId returns, so the two places have to change
// together. A step outside the tabs gives 0.
UINT GantryStepTemplate(const GantryFamily& family, int step)
{
    // Both tables are indexed by tab, in the order of the cases in GantryStepPageFactory. The
    // families differ at steps 2, 4 and 6; steps 3 and 5 share a template number although their
    // page classes differ.
    static const UINT v1[kGantrySteps] = {6887, 6888, 6912, 6894, 6909, 6892, 6911};
    static const UINT old[kGantrySteps] = {6887, 6888, 6891, 6894, 6889, 6892, 6890};
    if (step < 0 || step >= kGantrySteps)
        return 0;
    return family.v1 ? v1[step] : old[step];
}

// Returns a creator and builds nothing itself; the page comes into being when the creator is
// called. The family is captured by reference and its v1 flag is read at that moment, so the
// family object has to outlive the creator, as the static ones of GantryFamilyV1 and
// GantryFamilyOld do.
GantryStepFactory GantryStepPageFactory(const GantryFamily& family, int step)
{
    switch (step) {
    case 0:
        return [](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            return new CGantryMotorSettingChildDlg(tabs, wizard);
        };
    case 1:
        return [](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            return new CGantryIdentifySettingChildDlg(tabs, wizard);
        };
    case 2:
        // The written return type is required here: the two branches return pointers to different
        // classes, from which a lambda cannot deduce one type.
        return [&family](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            if (family.v1)
                return new CGantryRunDirectionSettingChildV1Dlg(tabs, wizard);
            return new CGantryRunDirectionSettingChildDlg(tabs, wizard);
        };
    case 3:
        return [&family](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            if (family.v1)
                return new CGantryIntertiaSettingChildV1Dlg(tabs, wizard);
            return new CGantryIntertiaSettingChildDlg(tabs, wizard);
        };
    case 4:
        return [&family](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            if (family.v1)
                return new CGantryZeroSettingChildV1Dlg(tabs, wizard);
            return new CGantryZeroSettingChildDlg(tabs, wizard);
        };
    case 5:
        return [&family](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            if (family.v1)
                return new CGantryCreateSettingChildV1Dlg(tabs, wizard);
            return new CGantryCreateSettingChildDlg(tabs, wizard);
        };
    case 6:
        return [&family](QWidget* tabs, CGantryWizard& wizard) -> TCard* {
            if (family.v1)
                return new CGantryTuneSettingChildV1Dlg(tabs, wizard);
            return new CGantryTuneSettingChildDlg(tabs, wizard);
        };
    default:
        break;
    }
    // The step is captured by value because the parameter is gone by the time the creator runs.
    return [&family, step](QWidget* tabs, CGantryWizard&) -> TCard* {
        return new CGantryStepPlaceholder(tabs, family.StepLabel(step));
    };
}

} // namespace kovalin
