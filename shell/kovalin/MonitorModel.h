#pragma once
// What the parameter monitoring page shows, apart from the widgets: the group tree, the rows of a
// group and the unit text of a row.
#include <QList>
#include <QString>
#include <QStringList>

namespace kovalin {

class CDBPARAMETER;
class CParamArray;
class CSysParam;
struct CGroupsVal;

// Indices of the groups whose number is the parent's number followed by exactly one character.
QList<int> MonitorChildGroups(const QList<CGroupsVal>& groups, const QString& parentNo);
// Codes of the parameters, in array order, whose group number is the group's or longer and starts
// with it.
QStringList MonitorGroupRows(const CParamArray& params, const QString& groupNo);
// The record's unit without its resolution; a unit naming a list parameter shows that parameter's
// chosen entry (the part after its first "-"); "rpm" and "mm/s" follow the motor kind.
QString MonitorUnitText(const CSysParam& settings, const CDBPARAMETER& record);

} // namespace kovalin
