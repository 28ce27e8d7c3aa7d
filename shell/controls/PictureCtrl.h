#pragma once
// A picture control that shows one of the program's PNG resources stretched over itself, and the
// loader of such a resource into an image. The pictures live in the resource folder ":/png/",
// one "<id>.png" each.
#include "platform/WinTypes.h"

#include <QImage>
#include <QWidget>

class CPictureCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CPictureCtrl(QWidget* parent = nullptr);

    // FALSE when the resource is missing (last error 0) or holds no image (ERROR_INVALID_DATA).
    BOOL LoadPngResource(UINT id);
    DWORD GetLastError() const { return m_dwLastError; }
    const QImage& Image() const { return m_image; }

    BOOL m_bLoaded = FALSE;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    DWORD m_dwLastError = 0;
};

// The resource path of a PNG id.
QString PngResourcePath(UINT id);
// Loads the PNG resource into the image, dropping what it held. False without an image or when
// the resource is missing; true otherwise, even when the bytes do not decode.
bool LoadPngResource(QImage* image, UINT id);
