#pragma once
// The schematic speed profile of one point-to-point move: ramp up, constant speed, ramp down and
// a wait, with dimension arrows and labels. It works out whether the move reaches its set speed
// (a trapezoid) or not (a triangle, labelled with the peak it does reach).
#include "platform/WinTypes.h"

#include <QString>
#include <QWidget>

namespace kovalin {

class CSingleWaveChart : public QWidget
{
public:
    static constexpr int kControlId = 130;
    // The flat tail drawn after the ramp down, besides the wait time.
    static constexpr double kTail = 3.0 / 70.0;

    explicit CSingleWaveChart(QWidget* parent = nullptr);

    // Times in ms; speed in the unit of m_strUnit; distance positive, in revolutions when the unit
    // is rpm (any case) and in the speed's length unit otherwise. TRUE, unless the chart ignores a
    // zero distance: then FALSE and nothing changes.
    BOOL SetMoveProfile(UINT accMs, UINT decMs, int speed, int waitMs, double distance);

    // Off: a zero distance is drawn as any other (an empty triangle).
    bool m_bIgnoreZeroDistance = false;

    BOOL m_bProfileSet = FALSE;
    double m_dAccTime = 0.257;
    double m_dCruiseTime = 5.743;
    double m_dDecTime = 0.257;
    double m_dTotalTime = 0.257 + 5.743 + 0.257 + kTail;
    QString m_strAccText;
    QString m_strDecText;
    QString m_strWaitText;
    QString m_strSpeedText;
    QString m_strUnit;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kovalin
