#pragma once
// What Tessvane's parameter view shows of one slave's module, without widgets: the group tree,
// the rows of a group or a search under the access level and the comparison mode, the cell texts
// and colours, the codes a refresh pass reads, and the help page of a parameter.
#include "params/ParamViewRules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessvane {

class CGlobalModule;
class CGlobalVariable;
class CProjectModule;
class CProjectVariable;

// The root, then the one-character groups with their sub-groups; nothing but the root without
// definitions.
QList<params::TreeNode> BuildGroupPlan(const CGlobalModule* global, int level, const QString& rootText);

// Whether a row is listed at the access level in the comparison mode (1 all, 2 set value against
// factory, 3 set against current, 4 current against factory).
bool ParamShown(const CProjectVariable& variable, int level, int compareMode);
// The rows of the group and its sub-groups (every parameter for an empty number), module order.
QList<CProjectVariable*> GroupRows(const CProjectModule& module, const QString& groupNo, int level,
                                   int compareMode);
// The rows whose code or name contains the text, or (a select-list parameter) one of whose
// choice texts does, ignoring case.
QList<CProjectVariable*> SearchRows(const CProjectModule& module, const QString& text, int level,
                                    int compareMode);

// The set value, "--" while none is valid.
QString SetValueText(const CProjectVariable& variable);
// The unit: the current text of the parameter whose code the unit names, else the plain unit
// with the speed unit of the motor type.
QString UnitText(const CProjectModule& module, const CGlobalVariable& definition, bool linearMotor);
// A limit: the referenced parameter's current text ("--" for a missing lower one, empty for a
// missing upper one) when its flag is set, else the formatted own limit.
QString LimitText(const CProjectModule& module, const CGlobalVariable& definition, bool upper);
QString CellText(const CProjectModule& module, const CProjectVariable& variable, int column,
                 bool linearMotor);
params::CellColors CellColor(const CProjectModule& module, const CProjectVariable& variable, int row,
                             int column, bool linearMotor);

// The codes of the rows from `top`, a page and one more: each code, then its lower and upper
// limit parameters and its unit parameter.
QStringList CollectRefreshCodes(const CProjectModule& module, const QList<CProjectVariable*>& rows, int top,
                                int perPage);

// The help page of a code under the program folder: the drive series' sub-folder page, the plain
// page, else "Help/blank.html". Only a code of the form P + two hex digits + two digits is
// looked up, so no text from a database reaches a path.
QString HelpPagePath(const QString& programDir, const QString& code, int driveSeries);

} // namespace tessvane
