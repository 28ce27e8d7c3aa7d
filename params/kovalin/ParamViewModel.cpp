#include "params/kovalin/ParamViewModel.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/Recipe.h"
#include "params/kovalin/SysParam.h"

#include <algorithm>

namespace kovalin {

namespace {

void AddSubGroups(const QList<CGroupsVal>& groups, int level, const QString& parentNo, int parentIndex,
                  QList<TreeNode>& out)
{
    for (const CGroupsVal& g : groups) {
        if (g.m_nShowLevel > level || g.m_strGroupNo.size() != parentNo.size() + 1 ||
            !g.m_strGroupNo.startsWith(parentNo))
            continue;
        TreeNode node{g.m_strGroupNo, g.m_strGroupName,
                      static_cast<int>(std::min<qsizetype>(g.m_strGroupNo.size(), 4)), parentIndex};
        out.append(node);
        AddSubGroups(groups, level, g.m_strGroupNo, static_cast<int>(out.size()) - 1, out);
    }
}

} // namespace

QList<TreeNode> BuildTreePlan(const QList<CGroupsVal>& groups, int level, const QString& rootText)
{
    QList<TreeNode> out{TreeNode{QString(), rootText, 0, -1}};
    // A group whose parent number (one character shorter) the table lacks hangs under the root,
    // as the one-character groups do: model databases that start at two characters show too.
    auto hasParent = [&groups](const QString& no) {
        const QString parent = no.left(no.size() - 1);
        return !parent.isEmpty() && std::any_of(groups.begin(), groups.end(), [&](const CGroupsVal& g) {
            return g.m_strGroupNo == parent;
        });
    };
    for (const CGroupsVal& g : groups) {
        if (g.m_nShowLevel > level || g.m_strGroupNo.isEmpty() || hasParent(g.m_strGroupNo))
            continue;
        out.append(TreeNode{g.m_strGroupNo, g.m_strGroupName, 1, 0});
        AddSubGroups(groups, level, g.m_strGroupNo, static_cast<int>(out.size()) - 1, out);
    }
    return out;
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

QString LimitRefCode(std::int32_t ref)
{
    return QString::asprintf("P%02X%02d", static_cast<unsigned>((ref >> 8) & 0xFF), ref & 0xFF);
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
    const QString unit = r.GetPlainUnit();
    if (unit.compare(QLatin1String("rpm"), Qt::CaseInsensitive) == 0 && c.linearMotor)
        return QStringLiteral("mm/s");
    if (unit.compare(QLatin1String("mm/s"), Qt::CaseInsensitive) == 0 && !c.linearMotor)
        return QStringLiteral("rpm");
    return unit;
}

QString CellText(const CDBPARAMETER& r, int column, const CellContext& c)
{
    switch (column) {
    case ColCode:
        return r.m_strCode;
    case ColName:
        return (r.m_nShowLevel == 1   ? QString::fromUtf8("※")
                : r.m_nShowLevel == 2 ? QString::fromUtf8("●")
                                      : QString()) +
               r.m_strName;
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
    CellColors out;
    out.background = column <= ColCode ? 0xFFFFFF : (row % 2 == 0 ? 0xDADAB6 : 0xEFEFE0);
    const QString factory = r.GetValueText(r.m_nDefault);
    if (column == ColCode) {
        if (r.m_nRW == 1)
            out.background = 0x00FFFF;
        else if (r.m_nRW == 2)
            out.background = 0xFAEADF;
        if (r.m_nEffect == 1)
            out.background = 0x8097FF;
    } else if (column == ColSetValue) {
        if (r.m_nRW == 2) {
            out.text = 0x808080;
            out.defaultText = false;
        }
        const QString set = CellText(r, ColSetValue, c);
        if (set.compare(QLatin1String("--"), Qt::CaseInsensitive) != 0 && set != factory)
            out.background = 0xA8A8A8;
    } else if (column == ColDriveValue) {
        out.text = 0xF70000;
        out.defaultText = false;
        const QString drive = CellText(r, ColDriveValue, c);
        if (drive.compare(QLatin1String("--"), Qt::CaseInsensitive) != 0 && drive != factory)
            out.background = 0xA8A8A8;
    }
    return out;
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

void CParamHistory::Record(const QString& item)
{
    if (m_items.isEmpty()) {
        m_items.append(item);
    } else if (m_items.size() >= kMax) {
        m_items.removeFirst();
        m_items.append(item);
    } else if (m_items.back() != item) {
        m_items.append(item);
    }
    m_pos = static_cast<int>(m_items.size()) - 1;
}

void CParamHistory::Clear()
{
    m_items.clear();
    m_pos = -1;
}

bool CParamHistory::Back(QString* item)
{
    if (m_pos <= 0)
        return false;
    *item = m_items[--m_pos];
    return true;
}

bool CParamHistory::Forward(QString* item)
{
    if (m_pos < 0 || m_pos + 1 >= m_items.size())
        return false;
    *item = m_items[++m_pos];
    return true;
}

} // namespace kovalin
