#include "Log.h"

#include <QDebug>

namespace platform {
void LogInfo(const QString& text)
{
    qInfo().noquote() << text;
}
void LogWarning(const QString& text)
{
    qWarning().noquote() << text;
}
} // namespace platform
