/*
 * Works out what a parameter view shows: the group tree, code and unit texts, cell colours and the
 * back and forward list of chosen items. The tree is a flat list whose nodes name their parent by
 * index; BuildTreePlan adds a top group and AddSubGroups appends its descendants right after it.
 * Only the history keeps state: its methods share the item list and a position in it.
 */
#include "params/ParamViewRules.h"

#include <algorithm>

namespace params {

namespace {

// Each call scans the whole table for numbers one character longer than parentNo, so the recursion
// ends. A group above the level hides its whole branch, since its children are reached only
// through it.
void AddSubGroups(const QList<GroupEntry>& groups, int level, const QString& parentNo, int parentIndex,
                  QList<TreeNode>& out)
{
    for (const GroupEntry& g : groups) {
        if (g.showLevel > level || g.groupNo.size() != parentNo.size() + 1 || !g.groupNo.startsWith(parentNo))
            continue;
        out.append(TreeNode{g.groupNo, g.name, static_cast<int>(std::min<qsizetype>(g.groupNo.size(), 4)),
                            parentIndex});
        // The node just appended is the last one, so its index is the size minus one. An index
        // stays valid when later appends move the list's storage.
        AddSubGroups(groups, level, g.groupNo, static_cast<int>(out.size()) - 1, out);
    }
}

} // namespace

QList<TreeNode> BuildTreePlan(const QList<GroupEntry>& groups, int level, const QString& rootText,
                              bool orphansAtRoot)
{
    QList<TreeNode> out{TreeNode{QString(), rootText, 0, -1}};
    auto hasParent = [&groups](const QString& no) {
        const QString parent = no.left(no.size() - 1);
        return !parent.isEmpty() && std::any_of(groups.begin(), groups.end(),
                                                [&](const GroupEntry& g) { return g.groupNo == parent; });
    };
    for (const GroupEntry& g : groups) {
        if (g.showLevel > level || g.groupNo.isEmpty())
            continue;
        // With orphansAtRoot, group "12" goes under the root when the table has no "1"; otherwise
        // only one-character numbers do.
        if (orphansAtRoot ? hasParent(g.groupNo) : g.groupNo.size() != 1)
            continue;
        out.append(TreeNode{g.groupNo, g.name, 1, 0});
        AddSubGroups(groups, level, g.groupNo, static_cast<int>(out.size()) - 1, out);
    }
    return out;
}

QString LevelMarkedName(const QString& name, int showLevel)
{
    return (showLevel == 1   ? QString::fromUtf8("※")
            : showLevel == 2 ? QString::fromUtf8("●")
                             : QString()) +
           name;
}

QString LimitRefCode(std::int32_t ref)
{
    // The low byte prints in decimal, so 0x020A gives "P0210".
    return QString::asprintf("P%02X%02d", static_cast<unsigned>((ref >> 8) & 0xFF), ref & 0xFF);
}

QString MotorSpeedUnit(const QString& unit, bool linearMotor)
{
    if (unit.compare(QLatin1String("rpm"), Qt::CaseInsensitive) == 0 && linearMotor)
        return QStringLiteral("mm/s");
    if (unit.compare(QLatin1String("mm/s"), Qt::CaseInsensitive) == 0 && !linearMotor)
        return QStringLiteral("rpm");
    return unit;
}

CellColors CellColorFor(int row, int column, int rw, int effect, const QString& setText,
                        const QString& currentText, const QString& factoryText)
{
    CellColors out;
    out.background = column <= ColCode ? 0xFFFFFF : (row % 2 == 0 ? 0xDADAB6 : 0xEFEFE0);
    // A "--" text never counts as different from the factory value.
    const auto differs = [&factoryText](const QString& text) {
        return text.compare(QLatin1String("--"), Qt::CaseInsensitive) != 0 && text != factoryText;
    };
    if (column == ColCode) {
        if (rw == 1)
            out.background = 0x00FFFF;
        else if (rw == 2)
            out.background = 0xFAEADF;
        // Tested after rw, so effect 1 decides the code cell's colour whatever the access.
        if (effect == 1)
            out.background = 0x8097FF;
    } else if (column == ColSetValue) {
        if (rw == 2) {
            out.text = 0x808080;
            out.defaultText = false;
        }
        if (differs(setText))
            out.background = 0xA8A8A8;
    } else if (column == ColDriveValue) {
        out.text = 0xF70000;
        out.defaultText = false;
        if (differs(currentText))
            out.background = 0xA8A8A8;
    }
    return out;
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
    // The newest item becomes the current one even when a repeat was not stored, so Forward fails
    // until Back has been used.
    m_pos = static_cast<int>(m_items.size()) - 1;
}

void CParamHistory::Clear()
{
    m_items.clear();
    m_pos = -1;
}

// Moves only the position; at the oldest item or in an empty list *item stays untouched.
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

} // namespace params
