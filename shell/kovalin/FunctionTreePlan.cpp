/*
 * Turns a drive model into a flat list of tree items, deciding from the communication type and the
 * analog flags which ones to offer. Items are appended in display order under four groups, each
 * child holding its group's index in the same list. Nothing is created here: the caller gets page
 * ids, rules and handles to act on. A null model gives the plan of a drive without field bus or
 * analog items.
 */
#include "shell/kovalin/FunctionTreePlan.h"

#include "params/kovalin/DeviceCatalog.h"

namespace kovalin {

std::vector<FunctionTreeItem> PlanFunctionTree(const DeviceModel* model, bool hasP2268)
{
    const int type = model ? model->m_nCommType : COMM_TYPE_UNKNOWN;
    const bool fieldBus = model && (type == COMM_TYPE_ECAT || type == COMM_TYPE_PN);
    const bool profinet = model && type == COMM_TYPE_PN;
    const bool presets = !fieldBus;
    std::vector<FunctionTreeItem> plan;
    auto add = [&plan](int parent, UINT text, int image, UINT page, PageRule rule, int handle = HandleNone) {
        plan.push_back(FunctionTreeItem{parent, text, image, page, rule, handle});
        // The index stays valid when the vector grows, where a pointer to the item might not.
        return static_cast<int>(plan.size()) - 1;
    };

    const int wizard = add(-1, 36001, 1, 0, PageRule::Group);
    add(wizard, 36002, 1, 6872, PageRule::ItemFirst);
    if (!fieldBus) {
        add(wizard, 36003, 2, 6863, PageRule::ItemFirst);
        add(wizard, 36004, 3, 6877, PageRule::ItemFirst);
        add(wizard, 36005, 4, 6886, PageRule::ItemFirst);
    }
    add(wizard, 36006, 22, hasP2268 ? 6908 : 6233, PageRule::PageFirst);
    add(wizard, 36007, 4, 6913, PageRule::ItemFirst);

    // The group's index depends on the model: seven items precede it without a field bus, so it is
    // 7, but only four with one, so it is 4. Children must therefore take their parent from what
    // add() returned.
    const int settings = add(-1, 36008, 1, 0, PageRule::Group);
    add(settings, 36009, 9, 6876, PageRule::PageFirst);
    if (profinet)
        add(settings, 36010, 1, 6209, PageRule::PageFirst);
    if (presets) {
        add(settings, 36011, 5, 6881, PageRule::ItemFirst, HandlePresetPosition);
        add(settings, 36012, 6, 6882, PageRule::ItemFirst, HandlePresetSpeed);
    }
    if (model && model->m_bAI)
        add(settings, 36013, 7, 6183, PageRule::PageFirst, HandleAnalogInput);
    if (model && model->m_bAO)
        add(settings, 36014, 8, 6818, PageRule::PageFirst);
    add(settings, 36015, 23, 6821, PageRule::PageFirst, HandleIOConfig);
    add(settings, 36016, 24, 6895, PageRule::PageFirst);
    add(settings, 36017, 25, 6896, PageRule::PageFirst);
    add(settings, 36018, 27, 6897, PageRule::PageFirst);

    const int monitoring = add(-1, 36019, 17, 0, PageRule::Group);
    if (profinet)
        add(monitoring, 36020, 17, 6814, PageRule::PageFirst);
    add(monitoring, 36021, 17, 6871, PageRule::PageFirst);

    const int other = add(-1, 36022, 19, 0, PageRule::Group);
    if (model && type == COMM_TYPE_ECAT)
        add(other, 36023, 26, 0, PageRule::NoPage, HandleNetworking);
    add(other, 36024, 28, 6902, PageRule::PageFirst);
    add(other, 35318, 28, 6914, PageRule::PageFirst);
    return plan;
}

} // namespace kovalin
