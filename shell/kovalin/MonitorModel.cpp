/*
 * Works out what the monitoring page shows from the settings alone. The tree follows from the
 * length and prefix of the group numbers, while the rows of a group also take in its deeper
 * levels.
 */
#include "shell/kovalin/MonitorModel.h"

#include "params/kovalin/SysParam.h"

namespace kovalin {
namespace {

// The leading signed decimal number of a text, 0 when there is none.
int LeadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    long long v = 0;
    // Stopping at 0x80000000 keeps v far below the limit of long long, however many digits follow.
    // "12 A" gives 12 and "-3" gives -3.
    for (; i < t.size() && t[i].isDigit() && v < 0x80000000LL; ++i)
        v = v * 10 + t[i].digitValue();
    return static_cast<int>(negative ? -v : v);
}

} // namespace

QList<int> MonitorChildGroups(const QList<CGroupsVal>& groups, const QString& parentNo)
{
    QList<int> children;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& no = groups[i].m_strGroupNo;
        // For the parent "17", "171" matches; "17" itself and "1712" do not.
        if (no.size() == parentNo.size() + 1 && no.startsWith(parentNo))
            children.append(i);
    }
    return children;
}

QStringList MonitorGroupRows(const CParamArray& params, const QString& groupNo)
{
    QStringList rows;
    // The prefix test takes in subgroups: "17" collects the parameters of "171" and "1712" too.
    for (const CDBPARAMETER& p : params.Snapshot())
        if (p.m_strGroupNo.startsWith(groupNo))
            rows.append(p.m_strCode);
    return rows;
}

QString MonitorUnitText(const CSysParam& settings, const CDBPARAMETER& record)
{
    QString unit = record.GetPlainUnit();
    CDBPARAMETER ref;
    // The unit may be the code of another parameter. If that is a list holding 2, the entry "2-A"
    // with value 2 gives "A", and no matching entry gives an empty unit. This branch returns
    // before the motor kind is looked at.
    if (!record.m_strUnit.isEmpty() && settings.GetParam(record.m_strUnit, ref)) {
        if (ref.m_nInput == 1) {
            const int value = LeadingInteger(ref.m_strValue);
            unit.clear();
            for (const CSelectVal& s : ref.m_arrSelects) {
                if (s.m_nValue == value) {
                    unit = s.m_strText;
                    break;
                }
            }
            const int dash = unit.indexOf(u'-');
            if (dash >= 0)
                unit = unit.mid(dash + 1);
        }
        return unit;
    }
    const bool linear = settings.m_bLinearMotor.load();
    if (linear && unit.compare(QLatin1String("rpm"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("mm/s");
    if (!linear && unit == QLatin1String("mm/s"))
        return QStringLiteral("rpm");
    return unit;
}

} // namespace kovalin
