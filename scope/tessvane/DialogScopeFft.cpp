/*
 * Runs the resonance analysis on picked samples: RunResonanceDialog checks the pick, and SetData
 * trims it to as many channels as there are colours before the base class takes it.
 */
#include "DialogScopeFft.h"

namespace tessvane {

const std::vector<COLORREF>& SpectrumColors()
{
    static const std::vector<COLORREF> colors{0x0000FF, 0x00FFFF, 0xCBC0FF, 0x00FF00,
                                              0x40FF00, 0xFF8000, 0xFF00FF, 0xFF0080};
    return colors;
}

CDialogScopeFft::CDialogScopeFft(QWidget* parent)
    : kovalin::CDialogScopeFft(parent, kovalin::SpectrumStyle{false, false, false})
{
}

void CDialogScopeFft::SetData(const std::vector<float>& values, const QStringList& names)
{
    const std::size_t channels = std::size_t(names.size());
    if (channels == 0)
        return;
    // Channel blocks lie end to end, so cutting the tail drops whole channels: 10 names with 10000
    // values give 1000 each, and the first 8000 are kept.
    const std::size_t per = values.size() / channels;
    const std::size_t kept = std::min(channels, SpectrumColors().size());
    const std::vector<float> head(values.begin(), values.begin() + std::ptrdiff_t(per * kept));
    kovalin::CDialogScopeFft::SetData(head, names.mid(0, qsizetype(kept)), SpectrumColors());
}

void RunResonanceDialog(QWidget* parent, const std::vector<float>& values, const QStringList& names,
                        double samplePeriodMs)
{
    // The empty test must come first, as it guards the division. The length checked is per
    // channel, not the total.
    if (names.isEmpty() || kovalin::RefuseTooLongPick(parent, int(values.size() / std::size_t(names.size()))))
        return;
    CDialogScopeFft dialog(parent);
    dialog.SetData(values, names);
    dialog.m_fSamplePeriod = float(samplePeriodMs);
    dialog.exec();
}

} // namespace tessvane
