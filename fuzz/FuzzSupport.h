#pragma once
// Helpers shared by the fuzz targets (see fuzz.cmake for how a target is added).
#include <QByteArray>
#include <QDebug>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

} // namespace kvfuzz
