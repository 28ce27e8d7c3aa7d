#pragma once
// The modal resonance analysis ("共振点分析"): each picked channel's amplitude spectrum in a pane of
// its own over a log10 frequency axis, the two strongest peaks labelled with their frequency, and
// the frequency under the mouse in a readout box. Texts are fixed, whatever the UI language.
#include "ScopeSpectrum.h"
#include "scope/FFTGraph.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCPAxisRect;
class QCPGraph;
class QCustomPlot;
class QLabel;
class QMouseEvent;

namespace kovalin {

constexpr int IDD_SCOPE_FFT = 6009;
constexpr int IDC_SCOPE_FFT_CHART = 6621;

// What the editions' resonance dialogs draw differently.
struct SpectrumStyle
{
    bool logFrequency = true;     // a log10 frequency axis (else linear)
    bool readout = true;          // the frequency under the mouse in a box
    bool singlePeakCounts = true; // a lone peak is marked (see ReducePeaks)
};

class CDialogScopeFft : public QDialog
{
    Q_OBJECT
public:
    explicit CDialogScopeFft(QWidget* parent = nullptr, SpectrumStyle style = {});
    ~CDialogScopeFft() override;

    // The picked samples, one channel's block after the other, with a name and a colour per
    // channel. Nothing happens without names; more than kMaxSpectrumPoints samples per channel
    // after the zero extension give no curves.
    void SetData(const std::vector<float>& samples, const QStringList& names,
                 const std::vector<COLORREF>& colors);

    // Builds the chart once (the first show does it).
    void OnInitDialog();

    float m_fSamplePeriod = 1.0f; // milliseconds, written by the caller
    int m_nPoints = 128;
    std::vector<std::unique_ptr<scope::CCurveBase>> m_arrCurves;

    QCustomPlot* Chart() const { return m_wndChart; }
    QLabel* Readout() const { return m_pReadout; }
    const std::vector<ChannelSpectrum>& Spectra() const { return m_spectra; }
    QCPAxisRect* Pane(int index) const;
    QCPGraph* Series(int index) const;
    // The frequency readout for a chart position (what a mouse move there shows).
    void OnChartMouseTrack(const QPoint& pos);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSpectra();

    QCustomPlot* m_wndChart = nullptr;
    QLabel* m_pReadout = nullptr;
    std::vector<QCPAxisRect*> m_panes;
    std::vector<QCPGraph*> m_series;
    std::vector<ChannelSpectrum> m_spectra;
    bool m_bBuilt = false;
    SpectrumStyle m_style;
    // Built with the dialog and never shown.
    scope::CFFTGraph m_wndGraph;
};

// True, after a message over `parent`, when a pick of this many samples per channel is too long
// for the analysis.
bool RefuseTooLongPick(QWidget* parent, int samplesPerChannel);

// The trace control's resonance hand-over: refuses a stretch too long for the analysis with a
// message, otherwise runs the dialog modally over `parent`.
void RunResonanceDialog(QWidget* parent, const std::vector<float>& samples, const QStringList& names,
                        const std::vector<COLORREF>& colors, float samplePeriodMs);

} // namespace kovalin
