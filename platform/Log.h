#pragma once
// Diagnostic log of the programs (stderr through Qt's message handler). Never given secrets.
#include <QString>

namespace platform {
void LogInfo(const QString& text);
void LogWarning(const QString& text);
} // namespace platform
