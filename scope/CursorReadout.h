#pragma once
// The rows the scope cursor dialogs of both editions list, without widgets.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace scope {

// One analog trace's measurements between the cursors.
struct CursorTrace
{
    QString name;
    double a = 0;
    double b = 0;
    double rms = 0;
    double min = 0;
    double max = 0;
};
// The time row (caption, a x T, b x T, (b - a) x T, "--" three times) and one row per trace,
// "%.5f"; nothing when a cursor is off the samples (a or b negative).
QList<QStringList> CursorTimeRows(const QString& caption, int a, int b, double period,
                                  const std::vector<CursorTrace>& traces);
// One row per trace: its values at level cursors A and B and B - A.
QList<QStringList> CursorLevelRows(const std::vector<CursorTrace>& traces);

} // namespace scope
