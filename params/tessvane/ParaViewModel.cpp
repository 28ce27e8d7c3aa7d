/*
 * Derives what the parameter view displays from a module's variables and their definitions,
 * without changing either. Group and search listings both go through Rows, which adds the access
 * level and comparison filter to their own test. CellText and CellColor then work per cell and
 * share SetValueText, so text and colour judge the same set value. CollectRefreshCodes names what
 * has to be read for a page of rows, including the other parameters that UnitText and LimitText
 * take current values from.
 */
#include "params/tessvane/ParaViewModel.h"

#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tessvane {

QList<params::TreeNode> BuildGroupPlan(const CGlobalModule* global, int level, const QString& rootText)
{
    QList<params::GroupEntry> groups;
    if (global)
        for (const CVariableGroup* g : global->m_Groups)
            if (g)
                groups.append({g->m_strGroupNo, g->m_strName, g->m_nShowLevel});
    return params::BuildTreePlan(groups, level, rootText, false);
}

bool ParamShown(const CProjectVariable& v, int level, int mode)
{
    const CGlobalVariable* d = v.m_pGlobal;
    // A variable without a definition is hidden in every mode, including the one that lists all.
    if (!d || d->m_nShowLevel > level)
        return false;
    const auto differs = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) != 0;
    };
    switch (mode) {
    case params::FilterSetDiffersFromFactory:
        // Both sides are raw numbers of one definition and compare directly; the modes below
        // compare the drive's value as text.
        return v.m_bRawValid && v.m_nRawValue != d->m_nDefault;
    case params::FilterDriveDiffersFromSet:
        return v.m_bRawValid && d->m_nRW != 2 && differs(v.GetValueText(), d->GetValueText(v.m_nRawValue));
    case params::FilterDriveDiffersFromFactory:
        return d->m_nRW != 2 && differs(v.GetValueText(), d->GetValueText(d->m_nDefault));
    default:
        return true;
    }
}

namespace {

// A variable that the module lists twice is returned once, at its first position; the contains
// check scans the rows gathered so far.
template <class Pick>
QList<CProjectVariable*> Rows(const CProjectModule& module, int level, int mode, const Pick& pick)
{
    QList<CProjectVariable*> rows;
    for (CProjectVariable* v : module.m_Variables)
        if (v && pick(*v) && ParamShown(*v, level, mode) && !rows.contains(v))
            rows.append(v);
    return rows;
}

} // namespace

QList<CProjectVariable*> GroupRows(const CProjectModule& module, const QString& groupNo, int level, int mode)
{
    return Rows(module, level, mode, [&groupNo](const CProjectVariable& v) {
        // The prefix match pulls in sub-groups: "A" accepts the group numbers "A" and "A1". It is
        // case-sensitive.
        return groupNo.isEmpty() || (v.m_pGlobal && v.m_pGlobal->m_strGroupNo.startsWith(groupNo));
    });
}

QList<CProjectVariable*> SearchRows(const CProjectModule& module, const QString& text, int level, int mode)
{
    if (!module.m_pGlobal)
        return {};
    const QString needle = text.toLower();
    return Rows(module, level, mode, [&needle](const CProjectVariable& v) {
        const CGlobalVariable* d = v.m_pGlobal;
        if (!d)
            return false;
        // An empty search text is contained in every string, so it lists each defined parameter
        // that passes the level and mode.
        if (d->m_strCode.toLower().contains(needle) || d->m_strName.toLower().contains(needle))
            return true;
        if (d->m_nInput != 1)
            return false;
        for (const CVariableItem* item : d->m_SelectList)
            if (item && item->m_strText.toLower().contains(needle))
                return true;
        return false;
    });
}

QString SetValueText(const CProjectVariable& v)
{
    return v.m_bRawValid && v.m_pGlobal ? v.m_pGlobal->GetValueText(v.m_nRawValue) : QStringLiteral("--");
}

QString UnitText(const CProjectModule& module, const CGlobalVariable& d, bool linearMotor)
{
    // The unit field may hold the code of another parameter, whose current text is then the unit.
    // Only if the module has no such variable is it read as literal unit text.
    if (!d.m_strUnit.isEmpty())
        if (const CProjectVariable* named = module.FindVariable(d.m_strUnit))
            return named->GetValueText();
    return params::MotorSpeedUnit(d.GetPlainUnit(), linearMotor);
}

QString LimitText(const CProjectModule& module, const CGlobalVariable& d, bool upper)
{
    // A flag of 1 means the limit is another parameter's current value, found through the code
    // built from the reference number. Any other flag uses the definition's own limit, which is
    // raw and has to be scaled for display.
    if ((upper ? d.m_nUpperLmtFlag : d.m_nLowerLmtFlag) != 1)
        return d.FormatRawValue(upper ? d.m_nMax : d.m_nMin);
    const CProjectVariable* ref =
        module.FindVariable(params::LimitRefCode(upper ? d.m_nMaxRef : d.m_nMinRef));
    if (!ref)
        return upper ? QString() : QStringLiteral("--");
    return ref->GetValueText();
}

QString CellText(const CProjectModule& module, const CProjectVariable& v, int column, bool linearMotor)
{
    const CGlobalVariable* d = v.m_pGlobal;
    if (!d)
        return column == params::ColCode ? v.m_strCode : QString();
    switch (column) {
    case params::ColCode:
        return d->m_strCode;
    case params::ColName:
        return params::LevelMarkedName(d->m_strName, d->m_nShowLevel);
    case params::ColSetValue:
        return SetValueText(v);
    case params::ColDriveValue:
        return v.GetValueText();
    case params::ColFactory:
        return d->GetValueText(d->m_nDefault);
    case params::ColUnit:
        return UnitText(module, *d, linearMotor);
    case params::ColRange:
        // With both referenced parameters missing this gives "[--, ]".
        return QStringLiteral("[%1, %2]").arg(LimitText(module, *d, false), LimitText(module, *d, true));
    default:
        return QString();
    }
}

params::CellColors CellColor(const CProjectModule&, const CProjectVariable& v, int row, int column, bool)
{
    const CGlobalVariable* d = v.m_pGlobal;
    if (!d)
        return params::CellColorFor(row, column, 0, 0, QStringLiteral("--"), QStringLiteral("--"), QString());
    // A value never read compares with nothing, as a failed read does.
    const QString current = v.GetValueText();
    return params::CellColorFor(row, column, d->m_nRW, d->m_nEffect, SetValueText(v),
                                current.isEmpty() ? QStringLiteral("--") : current,
                                d->GetValueText(d->m_nDefault));
}

QStringList CollectRefreshCodes(const CProjectModule& module, const QList<CProjectVariable*>& rows, int top,
                                int perPage)
{
    QStringList codes;
    const CGlobalModule* global = module.m_pGlobal;
    // With 100 rows, top 20 and perPage 10, end is 31 and rows 20 to 30 are visited. A negative
    // top counts as 0, and a top beyond the list gives no codes.
    const int end = std::min<int>(static_cast<int>(rows.size()), std::max(0, top) + perPage + 1);
    for (int i = std::max(0, top); i < end; ++i) {
        const CProjectVariable* v = rows[i];
        if (!v)
            continue;
        codes.append(v->m_strCode);
        const CGlobalVariable* d = v->m_pGlobal;
        if (!d)
            continue;
        if (d->m_nLowerLmtFlag == 1)
            codes.append(params::LimitRefCode(d->m_nMinRef));
        if (d->m_nUpperLmtFlag == 1)
            codes.append(params::LimitRefCode(d->m_nMaxRef));
        // A unit is added only if the database has a parameter of that code, so a literal unit is
        // not requested as one.
        if (global && !d->m_strUnit.isEmpty() && global->FindVariable(d->m_strUnit))
            codes.append(d->m_strUnit);
    }
    return codes;
}

QString HelpPagePath(const QString& programDir, const QString& code, int driveSeries)
{
    const QDir help(QDir(programDir).filePath(QStringLiteral("Help")));
    // "P0A12" fits the form; lower-case "p0a12" does not and goes to the blank page.
    static const QRegularExpression form(QStringLiteral("^P[0-9A-F]{2}[0-9]{2}$"));
    if (form.match(code).hasMatch()) {
        QString folder;
        switch (driveSeries) {
        case 1:
        case 3:
            folder = QStringLiteral("E0/");
            break;
        case 2:
            folder = QStringLiteral("EL0/");
            break;
        case 6:
            folder = QStringLiteral("P0/");
            break;
        case 7:
            folder = QStringLiteral("PL0/");
            break;
        case 8:
            folder = QStringLiteral("PD0/");
            break;
        default:
            break;
        }
        const QString page = code + QStringLiteral(".html");
        // The series page is tried before the plain one. An unlisted series leaves folder empty,
        // so its first candidate is skipped.
        for (const QString& candidate : {folder.isEmpty() ? QString() : folder + page, page})
            if (!candidate.isEmpty() && QFileInfo(help.filePath(candidate)).isFile())
                return help.filePath(candidate);
    }
    return help.filePath(QStringLiteral("blank.html"));
}

} // namespace tessvane
