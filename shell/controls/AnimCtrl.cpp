/*
 * Plays a strip of frames by drawing one slice of it at a time. SetBitmap prepares the strip, the
 * timer started by Play moves the frame number on, and paintEvent cuts out the matching slice.
 * Without a strip the frame count is 0 and nothing is drawn.
 */
#include "shell/controls/AnimCtrl.h"

#include "shell/controls/PictureCtrl.h"

#include <QPainter>

CAnimCtrl::CAnimCtrl(QWidget* parent) : QWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (FrameCount() > 0)
            m_nFrame = (m_nFrame + 1) % FrameCount();
        update();
    });
}

BOOL CAnimCtrl::SetBitmap(UINT resourceId, int frameWidth, QColor transparent)
{
    QImage image;
    // A refused call returns before any member changes, so an earlier strip stays in use.
    if (frameWidth <= 0 || !LoadPngResource(&image, resourceId) || image.width() < frameWidth)
        return FALSE;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off, so only the colour decides; matching pixels become 0, fully
    // transparent.
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    m_strip = image;
    m_nFrameWidth = frameWidth;
    m_nFrame = 0;
    setMinimumSize(frameWidth, image.height());
    update();
    return TRUE;
}

int CAnimCtrl::FrameCount() const
{
    // Whole frames only: a strip 100 wide with frames of 30 has 3, and its last 10 pixels are not
    // shown.
    return m_nFrameWidth > 0 ? m_strip.width() / m_nFrameWidth : 0;
}

void CAnimCtrl::Play(int intervalMs)
{
    m_nFrame = 0;
    m_timer.start(intervalMs);
    update();
}

void CAnimCtrl::Stop()
{
    m_timer.stop();
    m_nFrame = 0;
    update();
}

void CAnimCtrl::paintEvent(QPaintEvent*)
{
    if (FrameCount() == 0)
        return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_strip, QRect(m_nFrame * m_nFrameWidth, 0, m_nFrameWidth, m_strip.height()));
}
