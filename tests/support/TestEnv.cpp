#include "support/TestEnv.h"

#include <QDir>

namespace testenv {

QString SourceDir()
{
    return qEnvironmentVariable("KV_SOURCE_DIR", QStringLiteral(KV_SOURCE_DIR_DEFAULT));
}

QString BinDir()
{
    return qEnvironmentVariable("KV_BIN_DIR", QStringLiteral(KV_BIN_DIR_DEFAULT));
}

QString ScratchDir(const QString& name)
{
    QDir base(BinDir() + QStringLiteral("/../tests/scratch"));
    QString path = base.absoluteFilePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

} // namespace testenv
