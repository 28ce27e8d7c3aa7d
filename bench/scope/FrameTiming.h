#pragma once
// Repaint timing of a trace control: `rounds` paints into the image, in milliseconds, sorted.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

template <class Control> std::vector<double> Frames(Control& control, QImage& image, int rounds)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        control.Draw(painter);
        painter.end();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}
