#include "shell/controls/PictureCtrl.h"

#include <QFile>
#include <QPainter>

namespace {
constexpr DWORD kErrorInvalidData = 13;
}

QString PngResourcePath(UINT id)
{
    return QStringLiteral(":/png/%1.png").arg(id);
}

bool LoadPngResource(QImage* image, UINT id)
{
    if (!image)
        return false;
    *image = QImage();
    QFile file(PngResourcePath(id));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    image->loadFromData(file.readAll(), "PNG");
    return true;
}

CPictureCtrl::CPictureCtrl(QWidget* parent) : QWidget(parent) {}

BOOL CPictureCtrl::LoadPngResource(UINT id)
{
    m_image = QImage();
    m_bLoaded = FALSE;
    QFile file(PngResourcePath(id));
    if (!file.open(QIODevice::ReadOnly)) {
        m_dwLastError = 0;
        return FALSE;
    }
    if (!m_image.loadFromData(file.readAll(), "PNG")) {
        m_dwLastError = kErrorInvalidData;
        return FALSE;
    }
    m_bLoaded = TRUE;
    repaint();
    return TRUE;
}

void CPictureCtrl::paintEvent(QPaintEvent*)
{
    if (!m_bLoaded)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_image);
}
