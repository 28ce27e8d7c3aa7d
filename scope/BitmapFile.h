#pragma once
// Snapshots as standard Windows .bmp files: 24 bits per pixel, bottom-up rows, no colour table.
#include <QImage>
#include <QString>

class QIODevice;
class QWidget;

namespace scope {

enum class BitmapResult
{
    Ok,
    NoBitmapInfo, // the picture has no size
    NoMemory,
    NoColourTable, // the picture could not be turned into 24-bit rows
    OpenFailed,
    FileHeaderFailed,
    InfoHeaderFailed,
    PixelsFailed,
    CloseFailed
};

// The message the user sees for a failure ("" for Ok); English in both languages.
QString BitmapResultText(BitmapResult result);

// Writes headers and rows to an open device.
BitmapResult WriteBitmap(const QImage& image, QIODevice& device);
// Writes to a temporary beside `path` and renames it at the end, so a failure leaves no
// half-written file and an existing file stays until the new one is complete.
BitmapResult WriteBitmapFile(const QImage& image, const QString& path);
// WriteBitmapFile; a failure is shown to the user (an empty caption, the stop icon) and false.
bool SaveBitmapShowingFailure(const QImage& image, const QString& path, QWidget* owner);

} // namespace scope
