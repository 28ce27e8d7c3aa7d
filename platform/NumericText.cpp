#include "platform/NumericText.h"

BOOL IsDecimalString(QString text, BOOL bAllowPoint)
{
    text = text.trimmed();
    int minus = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('-')) {
            ++minus;
        } else if (c == QLatin1Char('.')) {
            if (!bAllowPoint || point)
                return FALSE;
            point = true;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return FALSE;
        }
    }
    return minus <= 1 ? TRUE : FALSE;
}

BOOL IsHexString(QString text)
{
    text = text.trimmed().toLower();
    const qsizetype prefix = text.indexOf(QLatin1String("0x"));
    if (prefix >= 0)
        text = text.mid(prefix + 2);
    for (const QChar c : text) {
        const bool ok = c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        if (!ok)
            return FALSE;
    }
    return TRUE;
}
