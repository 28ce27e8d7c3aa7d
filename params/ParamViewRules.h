#pragma once
// The parameter view's rules both editions share, without widgets: the columns and comparison
// modes, the group tree by number prefix, the access-level marks, the limit-reference codes, the
// speed unit of the motor type, the cell colours and the group history.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace params {

enum ParamColumn
{
    ColTick = 0,
    ColCode,
    ColName,
    ColSetValue,
    ColDriveValue,
    ColFactory,
    ColUnit,
    ColRange,
    ColCount
};

enum FilterMode
{
    FilterAll = 1,
    FilterSetDiffersFromFactory = 2,
    FilterDriveDiffersFromSet = 3,
    FilterDriveDiffersFromFactory = 4
};

struct GroupEntry
{
    QString groupNo;
    QString name;
    int showLevel = 0;
};

struct TreeNode
{
    QString groupNo; // empty for the root
    QString name;
    int image = 0;
    int parent = -1; // index of the parent node, -1 for the root
};

// The root first, then each one-character group (with `orphansAtRoot` also one whose parent
// number the table lacks) with its sub-groups below it, depth first in table order; a sub-group
// extends its parent's number by one character and gets the image min(length, 4). Groups above
// the level are left out.
QList<TreeNode> BuildTreePlan(const QList<GroupEntry>& groups, int level, const QString& rootText,
                              bool orphansAtRoot);

// The name as listed: "※" before it for level 1, "●" for level 2.
QString LevelMarkedName(const QString& name, int showLevel);

// "P%02X%02d" of a limit reference (high byte, low byte).
QString LimitRefCode(std::int32_t ref);

// "rpm" shows as "mm/s" for a linear motor and "mm/s" as "rpm" for a rotary one (any case).
QString MotorSpeedUnit(const QString& plainUnit, bool linearMotor);

struct CellColors
{
    std::uint32_t background = 0; // COLORREF
    std::uint32_t text = 0;
    bool defaultText = true;
};
// A cell's colours from the row's access (RW), effect and its set, current and factory texts.
CellColors CellColorFor(int row, int column, int rw, int effect, const QString& setText,
                        const QString& currentText, const QString& factoryText);

// The last tree items chosen with the mouse, at most 11, and where back and forward stand.
class CParamHistory
{
public:
    static constexpr int kMax = 11;
    void Record(const QString& item);
    void Clear();
    bool Back(QString* item);
    bool Forward(QString* item);
    int Count() const { return static_cast<int>(m_items.size()); }
    int Position() const { return m_pos; }
    const QStringList& Items() const { return m_items; }

private:
    QStringList m_items;
    int m_pos = -1;
};

} // namespace params
