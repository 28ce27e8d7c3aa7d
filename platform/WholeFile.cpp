#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QFileDevice& file) {
        if (error)
            *error = file.errorString();
        return false;
    };
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(file);
        if (file.write(bytes) != bytes.size() || !file.flush())
            return fail(file);
        file.close();
        return file.error() == QFileDevice::NoError || fail(file);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        fail(file);
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ReadWholeFile(const QString& path, qint64 limit, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray all = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || all.size() > limit) {
        if (error)
            *error =
                all.size() > limit ? QStringLiteral("larger than %1 bytes").arg(limit) : file.errorString();
        return false;
    }
    *bytes = std::move(all);
    return true;
}

} // namespace platform
