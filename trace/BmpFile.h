#pragma once
// Writing a drawing surface as a Windows BMP file: file header, the header block, the colour
// table and bottom-up rows padded to 4 bytes, all little-endian.
#include "trace/BitmapInfo.h"

#include <QString>

class QImage;

namespace wavrel {

// Size in bytes of the header block for normalised colour bits (1, 4, 8, 16, 24 or 32).
int BitmapInfoBlockSize(int colourBits);
// Planes × bits per pixel rounded up to a depth a BMP file holds.
int NormalisedColourBits(int planes, int bitsPixel);

// Writes `image` (as described by `info`) to `path`. Returns the failure text, empty on success.
QString WriteBmpFile(const QString& path, const QImage& image, const BITMAPINFO& info);

} // namespace wavrel
