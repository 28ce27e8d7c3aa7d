#pragma once
// Tessvane's speed-profile chart: Kovalin's, except that a zero distance changes nothing.
#include "motion/kovalin/SingleWaveChart.h"

namespace tessvane {

class CSingleWaveChart : public kovalin::CSingleWaveChart
{
public:
    explicit CSingleWaveChart(QWidget* parent = nullptr) : kovalin::CSingleWaveChart(parent)
    {
        m_bIgnoreZeroDistance = true;
    }
};

} // namespace tessvane
