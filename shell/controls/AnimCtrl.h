#pragma once
// A busy animation: a horizontal strip of equally wide frames from one of the program's PNG
// resources, one colour keyed out, advanced on a timer while it plays.
#include "platform/WinTypes.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

class CAnimCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CAnimCtrl(QWidget* parent = nullptr);

    // FALSE when the resource is missing or narrower than one frame.
    BOOL SetBitmap(UINT resourceId, int frameWidth, QColor transparent);
    void Play(int intervalMs);
    void Stop();
    bool IsPlaying() const { return m_timer.isActive(); }
    int FrameCount() const;
    int CurrentFrame() const { return m_nFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_strip;
    int m_nFrameWidth = 0;
    int m_nFrame = 0;
    QTimer m_timer;
};
