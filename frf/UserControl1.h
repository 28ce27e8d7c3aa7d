#pragma once
// The frequency-response chart of both dialogs: gain and phase over a logarithmic frequency axis,
// the closed/open-loop presentation with a Nichols plot beside it, comparison lines by key, and the
// decorations of the older dialog (bandwidth, margins, 6 dB and 30-degree lines, closed-loop area,
// gain limit label). Points are collected by the Add* calls and drawn by the Show* calls, or by
// InvalidatePlot in the old mode.
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QCustomPlot;
class QCPAxisRect;
class QCPGraph;
class QCPCurve;
class QCPItemText;
class QCPItemStraightLine;
class QCPItemRect;
class QCPLayoutGrid;
class QCPAbstractItem;

namespace frf {

class UserControl1 : public QWidget
{
    Q_OBJECT
public:
    enum class Mode
    {
        Plotmere, // mechanical and closed/open-loop views, Nichols
        Old       // PlotmereOld: gain and phase with decorations
    };
    enum class View
    {
        None,
        Mechanical,
        OpenClose
    };

    explicit UserControl1(Mode mode, QWidget* parent = nullptr);
    ~UserControl1() override;

    // Calls of both dialogs.
    void Clear();
    void AddGainData(float freq, float gain);
    void AddPhaseData(float freq, float phase);
    void ShowMarker(bool show);
    int GetFirstResonateFrequnce();
    int GetSecondResonateFrequnce();
    void ShowCompareline(const QString& key, bool show);
    void RemoveCompareline(const QString& key);

    // Plotmere.
    void AddOpenPhaseData(float freq, float closePhase, float closeGain, float openPhase, float openGain);
    void ShowOpenCloseView();
    void ShowMechanicalView();
    void ShowNichols(bool show);
    void CreateCompareLine(const QString& key, unsigned char red, unsigned char green, unsigned char blue,
                           const double* gain, const double* phase, const double* freq, int count);
    void CreateCompareLine(const QString& key, unsigned char red, unsigned char green, unsigned char blue,
                           const double* gain, const double* phase, const double* freq,
                           const double* openGain, const double* openPhase, int count);
    void ShowNicholsCompareLine(const QString& key, bool show);
    void RemoveNicholsLine(const QString& key);

    // PlotmereOld.
    void CreateGainLine(const QString& key, unsigned char red, unsigned char green, unsigned char blue,
                        const double* gain, const double* phase, const double* freq, int count);
    void InvalidatePlot();
    void ShowGainMaxLimitLabel();
    void ShowMargin();
    void ShowBandwidth();
    void ShowAngle30Line(bool show);
    void Show6DbLine(bool show);
    void ShowCloseLoopArea(bool show);

    // What the chart holds, for its owner's checks.
    Mode GetMode() const { return m_mode; }
    View CurrentView() const { return m_view; }
    bool IsNicholsShown() const { return m_bNichols; }
    bool IsMarkerShown() const { return m_bMarker; }
    int ResultPointCount() const { return static_cast<int>(m_gain.size()); }
    int DrawnGainPointCount() const;
    int OpenPointCount() const { return static_cast<int>(m_open.size()); }
    std::vector<QString> CompareKeys() const;
    bool HasCompareLine(const QString& key) const;
    bool IsCompareLineShown(const QString& key) const;
    bool HasNicholsLine(const QString& key) const;
    bool IsNicholsLineShown(const QString& key) const;
    QColor CompareLineColor(const QString& key) const;
    // Decorations: the frequency of the -3 dB crossing (0: none), the margins (NaN: none).
    double BandwidthHz() const { return m_bandwidthHz; }
    double GainMarginDb() const { return m_gainMarginDb; }
    double PhaseMarginDeg() const { return m_phaseMarginDeg; }
    bool Is6DbLineShown() const;
    bool IsAngle30LineShown() const;
    bool IsCloseLoopAreaShown() const;
    QString GainMaxLabel() const;
    QCustomPlot* Plot() const { return m_plot; }

private:
    struct Point
    {
        double f, v;
    };
    struct OpenPoint
    {
        double f, closePhase, closeGain, openPhase, openGain;
    };
    struct CompareLine
    {
        QCPGraph* gain = nullptr;
        QCPGraph* phase = nullptr;
        QCPCurve* nichols = nullptr;
    };

    void Replot();
    void SetNicholsLayout(bool show);
    void FindResonances();
    void RemoveDecorations();
    void CreateLine(const QString& key, const QColor& color, const double* gain, const double* phase,
                    const double* freq, const double* openGain, const double* openPhase, int count);
    QCPItemText* AddLabel(QCPAxisRect* rect, const QString& text, double x, double y);

    Mode m_mode;
    View m_view = View::None;
    bool m_bNichols = false;
    bool m_bMarker = false;
    QCustomPlot* m_plot = nullptr;
    QCPLayoutGrid* m_curves = nullptr;
    QCPAxisRect* m_gainRect = nullptr;
    QCPAxisRect* m_phaseRect = nullptr;
    QCPAxisRect* m_nicholsRect = nullptr;
    QCPGraph* m_gainGraph = nullptr;
    QCPGraph* m_phaseGraph = nullptr;
    QCPGraph* m_openGainGraph = nullptr;
    QCPGraph* m_openPhaseGraph = nullptr;
    QCPCurve* m_nicholsCurve = nullptr;
    std::vector<Point> m_gain, m_phase;
    std::vector<OpenPoint> m_open;
    std::map<QString, CompareLine> m_lines;
    int m_resonance[2] = {0, 0};
    bool m_resonanceValid = false;

    double m_bandwidthHz = 0.0;
    double m_gainMarginDb;
    double m_phaseMarginDeg;
    QCPItemStraightLine* m_line6Db = nullptr;
    QCPItemStraightLine* m_line30 = nullptr;
    QCPItemRect* m_closeArea = nullptr;
    std::vector<QCPAbstractItem*> m_decorations; // labels and markers removed by Clear
    QString m_gainMaxLabel;
};

} // namespace frf
