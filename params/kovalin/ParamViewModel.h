#pragma once
// What the parameter view shows, without widgets: the group tree, the rows of a group under the
// access level and the filter, the cell texts and colours, the limit references, the codes the
// refresh worker reads, and the navigation history.
#include "params/ParamViewRules.h"
#include "params/kovalin/DBParameter.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kovalin {

class CParamArray;
class CParamMap;
struct CGroupsVal;

using ParamColumn = params::ParamColumn;
using FilterMode = params::FilterMode;
using enum params::ParamColumn;
using enum params::FilterMode;
using params::CellColors;
using params::CParamHistory;
using params::LimitRefCode;
using params::TreeNode;

// The root first, then each one-character group (or one whose parent number the table lacks) with
// its sub-groups below it (depth first, in table order); groups above the level are left out.
QList<TreeNode> BuildTreePlan(const QList<CGroupsVal>& groups, int level, const QString& rootText);

struct RowFilter
{
    int level = 0;
    int mode = FilterAll;
};

// The codes of a group's rows (every parameter for an empty group number), in table order.
QStringList GroupRowCodes(const CParamArray& params, const CParamMap& map, const QString& groupNo,
                          const RowFilter& filter);
bool RowPasses(const CDBPARAMETER& record, const RowFilter& filter);

struct CellContext
{
    const CParamMap* map = nullptr;
    bool autoRead = false;
    bool linearMotor = false;
};

QString CellText(const CDBPARAMETER& record, int column, const CellContext& context);
QString UnitText(const CDBPARAMETER& record, const CellContext& context);
// The minimum or maximum text, and the limit it stands for now (a reference follows the other
// parameter: its default while unread, else the raw value of its drive text).
QString LimitText(const CDBPARAMETER& record, bool upper, const CParamMap& map, std::int64_t* limit);

CellColors CellColor(const CDBPARAMETER& record, int row, int column, const CellContext& context);

// The codes one refresh pass reads for the rows on show: each row's code, then the codes its
// limits and its unit name.
QStringList RefreshCodes(const QStringList& rows, int top, int perPage, const CParamMap& map);

} // namespace kovalin
