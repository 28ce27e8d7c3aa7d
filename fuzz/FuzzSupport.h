#pragma once
// Helpers shared by the fuzz targets (see fuzz.cmake for how a target is added).
#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

// A property that must hold for every input; a failure is a crash libFuzzer records.
#define KV_FUZZ_CHECK(cond)                                                                                  \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                    \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace kvfuzz {

// The readers log every refused input; at thousands of inputs a second that is only noise.
inline void QuietLog()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// The input as the bytes a reader's in-memory entry point takes (no copy).
inline QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// For readers that only take a path: a folder of this process's own under the temporary folder,
// removed at exit.
inline QString ScratchDir()
{
    static const QString dir = [] {
        QString d = QDir::tempPath() + QStringLiteral("/kvfuzz-%1").arg(::getpid());
        QDir().mkpath(d);
        std::atexit([] {
            QDir(QDir::tempPath() + QStringLiteral("/kvfuzz-%1").arg(::getpid())).removeRecursively();
        });
        return d;
    }();
    return dir;
}

// Writes the input to the scratch file `name` (a relative path; its folders are made) and
// returns its path.
inline QString WriteScratch(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = ScratchDir() + u'/' + name;
    if (name.contains(u'/'))
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size)) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

} // namespace kvfuzz
