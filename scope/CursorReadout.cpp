/*
 * Formats measurements the caller has already taken into rows of text; differences are B minus A,
 * so they turn negative when B is the smaller.
 */
#include "CursorReadout.h"

namespace scope {

namespace {

QString Num(double v)
{
    return QString::asprintf("%.5f", v);
}

} // namespace

QList<QStringList> CursorTimeRows(const QString& caption, int a, int b, double period,
                                  const std::vector<CursorTrace>& traces)
{
    QList<QStringList> rows;
    if (a < 0 || b < 0)
        return rows;
    // Sample indices become times: with period 0.5, a = 2 and b = 6 give 1.00000, 3.00000 and
    // 2.00000. The dashes fill the row to the seven cells of a trace row.
    rows.append({caption, Num(period * a), Num(period * b), Num(period * (b - a)), QStringLiteral("--"),
                 QStringLiteral("--"), QStringLiteral("--")});
    for (const CursorTrace& t : traces)
        rows.append({t.name, Num(t.a), Num(t.b), Num(t.b - t.a), Num(t.rms), Num(t.min), Num(t.max)});
    return rows;
}

QList<QStringList> CursorLevelRows(const std::vector<CursorTrace>& traces)
{
    QList<QStringList> rows;
    for (const CursorTrace& t : traces)
        rows.append({t.name, Num(t.a), Num(t.b), Num(t.b - t.a)});
    return rows;
}

} // namespace scope
