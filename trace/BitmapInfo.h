#pragma once
// The BMP header block of the trace window's picture export, laid out as on disk (little-endian
// fields, no padding), and the functions that build and free it.
#include "platform/WinTypes.h"
#include "trace/WavrelApi.h"

class QImage;
class QPainter;

using HBITMAP = const QImage*; // a drawing surface
using HDC = QPainter*;

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// The header followed by its colour table (biClrUsed entries; the block holds only as many).
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;

// The header block for a bitmap of that size and depth, zero-filled and sized for its colour
// table; free it with FreeBitmapInfoStruct. Null when the depth or size make no bitmap.
WAVREL_API BITMAPINFO* BuildBitmapInfoStruct(LONG width, LONG height, WORD planes, WORD bitsPixel);
WAVREL_API void FreeBitmapInfoStruct(BITMAPINFO* info);
