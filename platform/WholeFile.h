#pragma once
// Reading and writing a whole file the user chose. Writing goes through a temporary file beside it,
// renamed over it once all bytes are written, so a failure leaves the old file (or none) and never
// half a file; what is no plain file (a device, say) is written in place and never renamed over.
#include <QByteArray>
#include <QString>

namespace platform {

// False with the system's reason in *error when the file cannot be written whole.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// The file's bytes; false with the reason in *error when it cannot be read or holds more than
// `limit` bytes (nothing is cut).
bool ReadWholeFile(const QString& path, qint64 limit, QByteArray* bytes, QString* error);

} // namespace platform
