#pragma once
// Tessvane's modal resonance analysis ("共振点分析"): Kovalin's spectrum chart over a linear
// frequency axis, without the frequency readout, in the fixed colours of the channel positions;
// a lone peak of a spectrum gets no mark.
#include "scope/kovalin/DialogScopeFft.h"

namespace tessvane {

// Colours of the channel positions 0..7.
const std::vector<COLORREF>& SpectrumColors();

class CDialogScopeFft : public kovalin::CDialogScopeFft
{
    Q_OBJECT
public:
    explicit CDialogScopeFft(QWidget* parent = nullptr);

    // The picked samples, one channel's block after the other, one name per channel (at most
    // eight channels are drawn, the rest is left out).
    void SetData(const std::vector<float>& values, const QStringList& names);
};

// The drawing control's pick: refuses a stretch too long for the analysis with a message,
// otherwise runs the dialog modally over `parent`.
void RunResonanceDialog(QWidget* parent, const std::vector<float>& values, const QStringList& names,
                        double samplePeriodMs);

} // namespace tessvane
