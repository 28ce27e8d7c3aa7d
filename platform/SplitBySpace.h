#pragma once
// Fields of a line separated by spaces, as the interferometer and motor files are read: runs of
// spaces give no empty field, tabs are no separators.
#include <QString>
#include <QStringList>

// Trims the line, then takes the text before each space as a field (the rest trimmed again after
// each one) and the rest as the last field unless it is empty. Appends to `fields`.
void SplitBySpace(QStringList& fields, const QString& line);
