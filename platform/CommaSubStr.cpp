/*
 * Finds a field by walking the commas from the start on each call.
 */
#include "platform/CommaSubStr.h"

QString CCommaSubStr::GetSubString(int n) const
{
    if (m_strText.isEmpty() || n < 0)
        return QString();
    qsizetype start = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype comma = m_strText.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            return QString();
        start = comma + 1;
    }
    qsizetype end = m_strText.indexOf(QLatin1Char(','), start);
    // The last field has no closing comma; for "a,", field 1 runs 2 to 2, empty.
    if (end < 0)
        end = m_strText.size();
    return m_strText.mid(start, end - start).trimmed();
}
