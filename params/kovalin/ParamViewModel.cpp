#include "params/kovalin/ParamViewModel.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/Recipe.h"
#include "params/kovalin/SysParam.h"

#include <algorithm>

namespace kovalin {

QList<TreeNode> BuildTreePlan(const QList<CGroupsVal>& groups, int level, const QString& rootText)
{
    QList<params::GroupEntry> entries;
    for (const CGroupsVal& g : groups)
        entries.append({g.m_strGroupNo, g.m_strGroupName, g.m_nShowLevel});
    // A group whose parent number the table lacks hangs under the root, as the one-character
    // groups do: model databases that start at two characters show too.
    return params::BuildTreePlan(entries, level, rootText, true);
}

bool RowPasses(const CDBPARAMETER& r, const RowFilter& filter)
{
    if (r.m_nShowLevel > filter.level)
        return false;
    switch (filter.mode) {
    case FilterSetDiffersFromFactory:
        return r.m_bValueValid &&
               r.GetValueText(r.m_nCurValue).compare(r.GetValueText(r.m_nDefault), Qt::CaseInsensitive) != 0;
    case FilterDriveDiffersFromSet:
        return r.m_bValueValid && r.m_nRW != 2 && r.m_strValue != r.GetValueText(r.m_nCurValue);
    case FilterDriveDiffersFromFactory:
        return r.m_nRW != 2 && r.m_strValue != r.GetValueText(r.m_nDefault);
    default:
        return true;
    }
}

QStringList GroupRowCodes(const CParamArray& params, const CParamMap& map, const QString& groupNo,
                          const RowFilter& filter)
{
    QStringList codes;
    for (const CDBPARAMETER& p : params.Snapshot()) {
        if (!groupNo.isEmpty() && !(p.m_strGroupNo == groupNo || p.m_strGroupNo.startsWith(groupNo)))
            continue;
        CDBPARAMETER record;
        if (!map.Lookup(p.m_strCode, record))
            continue;
        if (RowPasses(record, filter))
            codes.append(p.m_strCode);
    }
    return codes;
}

QString LimitText(const CDBPARAMETER& r, bool upper, const CParamMap& map, std::int64_t* limit)
{
    const std::int32_t flag = upper ? r.m_nUpperLmtFlag : r.m_nLowerLmtFlag;
    const std::int64_t own = upper ? r.m_nMax : r.m_nMin;
    if (limit)
        *limit = own;
    if (flag == 0)
        return r.FormatValue(r.RawToValue(own));
    CDBPARAMETER other;
    if (!map.Lookup(LimitRefCode(upper ? r.m_nMaxRef : r.m_nMinRef), other))
        return r.FormatValue(r.RawToValue(own));
    const QString text = other.m_strValue;
    if (limit) {
        std::int64_t raw = other.m_nDefault;
        if (text.compare(QLatin1String("--"), Qt::CaseInsensitive) != 0 &&
            !RecipeTextToRaw(other, text, &raw))
            raw = other.m_nDefault;
        *limit = raw;
    }
    return text;
}

QString UnitText(const CDBPARAMETER& r, const CellContext& c)
{
    CDBPARAMETER named;
    if (c.map && !r.m_strUnit.isEmpty() && c.map->Lookup(r.m_strUnit, named) && named.m_nInput == 1) {
        bool ok = false;
        const int value = static_cast<int>(named.m_strValue.toDouble(&ok));
        for (const CSelectVal& s : named.m_arrSelects)
            if (ok && s.m_nValue == value) {
                const qsizetype dash = s.m_strText.indexOf(QLatin1Char('-'));
                return dash < 0 ? s.m_strText : s.m_strText.mid(dash + 1);
            }
        return QString();
    }
    return params::MotorSpeedUnit(r.GetPlainUnit(), c.linearMotor);
}

QString CellText(const CDBPARAMETER& r, int column, const CellContext& c)
{
    switch (column) {
    case ColCode:
        return r.m_strCode;
    case ColName:
        return params::LevelMarkedName(r.m_strName, r.m_nShowLevel);
    case ColSetValue:
        return r.m_bValueValid ? r.GetValueText(r.m_nCurValue) : QStringLiteral("--");
    case ColDriveValue:
        return c.autoRead ? r.m_strValue : QStringLiteral("--");
    case ColFactory:
        return r.GetValueText(r.m_nDefault);
    case ColUnit:
        return UnitText(r, c);
    case ColRange: {
        static const CParamMap empty;
        const CParamMap& map = c.map ? *c.map : empty;
        return QStringLiteral("[%1, %2]")
            .arg(LimitText(r, false, map, nullptr), LimitText(r, true, map, nullptr));
    }
    default:
        return QString();
    }
}

CellColors CellColor(const CDBPARAMETER& r, int row, int column, const CellContext& c)
{
    return params::CellColorFor(row, column, r.m_nRW, r.m_nEffect, CellText(r, ColSetValue, c),
                                CellText(r, ColDriveValue, c), r.GetValueText(r.m_nDefault));
}

QStringList RefreshCodes(const QStringList& rows, int top, int perPage, const CParamMap& map)
{
    QStringList codes;
    const int end = std::min<int>(static_cast<int>(rows.size()), top + perPage + 1);
    for (int i = std::max(0, top); i < end; ++i) {
        CDBPARAMETER r;
        codes.append(rows[i]);
        if (!map.Lookup(rows[i], r))
            continue;
        if (r.m_nUpperLmtFlag == 1)
            codes.append(LimitRefCode(r.m_nMaxRef));
        if (r.m_nLowerLmtFlag == 1)
            codes.append(LimitRefCode(r.m_nMinRef));
        if (!r.m_strUnit.isEmpty() && map.Contains(r.m_strUnit))
            codes.append(r.m_strUnit);
    }
    return codes;
}

} // namespace kovalin
