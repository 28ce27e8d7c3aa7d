#pragma once
// Which setting items the function view offers for a drive model, in tree order, with the page
// each shows and how a page that cannot be made is handled.
#include "platform/WinTypes.h"

#include <vector>

namespace kovalin {

class DeviceModel;

enum class PageRule
{
    Group,     // a group item, no page
    ItemFirst, // the item is inserted anyway; it carries its page only when the page was made
    PageFirst, // the page is made first; no page, no item
    NoPage,    // an item without a page (it runs a command)
};

// The items other code navigates to.
enum FunctionHandle
{
    HandleNone = -1,
    HandlePresetPosition,
    HandlePresetSpeed,
    HandleAnalogInput,
    HandleIOConfig,
    HandleNetworking,
    HandleCount
};

struct FunctionTreeItem
{
    int parent = -1; // index of the parent item in the plan, -1 for the root
    UINT textId = 0; // string-table id
    int image = 0;
    UINT pageId = 0; // dialog id of the page, 0 for none
    PageRule rule = PageRule::Group;
    int handle = HandleNone;
};

// The items below the root, parents before their children. `hasP2268` chooses the gantry page.
std::vector<FunctionTreeItem> PlanFunctionTree(const DeviceModel* model, bool hasP2268);

} // namespace kovalin
