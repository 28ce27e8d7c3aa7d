#include "platform/SplitBySpace.h"

void SplitBySpace(QStringList& fields, const QString& line)
{
    QString rest = line.trimmed();
    for (qsizetype at = rest.indexOf(u' '); at >= 0; at = rest.indexOf(u' ')) {
        fields.append(rest.left(at));
        rest = rest.mid(at + 1).trimmed();
    }
    if (!rest.isEmpty())
        fields.append(rest);
}
