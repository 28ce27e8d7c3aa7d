/*
 * Collects measured points and draws them in a QCustomPlot as gain and phase over frequency, with
 * an optional Nichols plot beside them. The Add methods only store points; the view methods copy
 * them into the graphs, so new points appear after the next view call. Resonances, bandwidth and
 * margins are computed from the stored points, not the drawn ones. Comparison lines live under a
 * key, apart from the measured curves, and survive Clear, which drops points, labels and limit
 * lines. The plot owns graphs and items, so a pointer kept here must be nulled when its object is
 * removed.
 */
#include "UserControl1.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace frf {

namespace {

const QColor kGainColor(0, 90, 200);
const QColor kPhaseColor(200, 60, 30);
const QColor kOpenColor(20, 150, 60);
// A resonance stands at least this far above the minima beside it.
constexpr double kPeakProminenceDb = 3.0;

void SetupFrequencyAxis(QCPAxis* axis, bool labelled)
{
    axis->setScaleType(QCPAxis::stLogarithmic);
    QSharedPointer<QCPAxisTickerLog> ticker(new QCPAxisTickerLog);
    axis->setTicker(ticker);
    axis->setNumberFormat("gb");
    axis->setNumberPrecision(5);
    axis->setRange(1, 5000);
    if (labelled)
        axis->setLabel(QStringLiteral("Frequency (Hz)"));
}

QVector<double> Keys(const std::vector<double>& v)
{
    return QVector<double>(v.begin(), v.end());
}

// Linear interpolation of the x where y crosses `level` between two points.
double CrossingX(double x0, double y0, double x1, double y1, double level)
{
    // A flat segment would divide by zero.
    if (y1 == y0)
        return x0;
    // Linear in Hz even though the axis is logarithmic. From (100, -2) to (200, -4) with level -3:
    // 100 + 100 * -1 / -2 = 150.
    return x0 + (x1 - x0) * (level - y0) / (y1 - y0);
}

} // namespace

// The margins start as NaN, which stands for "not found" and is shown as "--".
UserControl1::UserControl1(Mode mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_gainMarginDb(std::numeric_limits<double>::quiet_NaN()),
      m_phaseMarginDeg(std::numeric_limits<double>::quiet_NaN())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plot = new QCustomPlot(this);
    layout->addWidget(m_plot);
    m_plot->setBackground(Qt::white);
    // Also removes the default axis rect and its axes, so the code below names the axes for each
    // graph and item.
    m_plot->plotLayout()->clear();

    // The gain and phase rects share a grid of their own in cell (0, 0), so that the Nichols rect
    // at (0, 1) stands beside both at full height.
    m_curves = new QCPLayoutGrid;
    m_plot->plotLayout()->addElement(0, 0, m_curves);
    m_gainRect = new QCPAxisRect(m_plot);
    m_phaseRect = new QCPAxisRect(m_plot);
    m_curves->addElement(0, 0, m_gainRect);
    m_curves->addElement(1, 0, m_phaseRect);
    SetupFrequencyAxis(m_gainRect->axis(QCPAxis::atBottom), false);
    SetupFrequencyAxis(m_phaseRect->axis(QCPAxis::atBottom), true);
    m_gainRect->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("Gain (dB)"));
    m_phaseRect->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("Phase (deg)"));
    m_phaseRect->axis(QCPAxis::atLeft)->setRange(-360, 180);
    // Both frequency axes move together.
    connect(m_gainRect->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
            m_phaseRect->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::setRange));

    m_nicholsRect = new QCPAxisRect(m_plot);
    m_nicholsRect->axis(QCPAxis::atBottom)->setLabel(QStringLiteral("Open-loop phase (deg)"));
    m_nicholsRect->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("Open-loop gain (dB)"));
    m_nicholsRect->axis(QCPAxis::atBottom)->setRange(-360, 0);
    m_nicholsRect->axis(QCPAxis::atLeft)->setRange(-40, 40);

    auto makeGraph = [this](QCPAxisRect* rect, const QColor& color) {
        QCPGraph* g = m_plot->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        g->setPen(QPen(color, 1.5));
        return g;
    };
    m_gainGraph = makeGraph(m_gainRect, kGainColor);
    m_phaseGraph = makeGraph(m_phaseRect, kPhaseColor);
    m_openGainGraph = makeGraph(m_gainRect, kOpenColor);
    m_openPhaseGraph = makeGraph(m_phaseRect, kOpenColor);
    // Open-loop phase can run back and forth, which a graph sorted by key cannot draw; a curve
    // orders its points by a separate parameter.
    m_nicholsCurve =
        new QCPCurve(m_nicholsRect->axis(QCPAxis::atBottom), m_nicholsRect->axis(QCPAxis::atLeft));
    m_nicholsCurve->setPen(QPen(kOpenColor, 1.5));
    // The critical point of the Nichols plot.
    auto* critical = new QCPItemTracer(m_plot);
    critical->position->setAxes(m_nicholsRect->axis(QCPAxis::atBottom), m_nicholsRect->axis(QCPAxis::atLeft));
    critical->setClipAxisRect(m_nicholsRect);
    // L = -1, that is, 180 degrees of lag at 0 dB.
    critical->position->setCoords(-180, 0);
    critical->setStyle(QCPItemTracer::tsCrosshair);
    critical->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    critical->setStyle(QCPItemTracer::tsPlus);
    critical->setSize(14);

    // The rect is not in the layout yet, so this only hides it and its axes.
    SetNicholsLayout(false);
    setMinimumSize(320, 240);
    Replot();
}

UserControl1::~UserControl1()
{
    // A rect taken out of the layout is not the plot's to delete.
    if (!m_bNichols)
        SetNicholsLayout(true);
}

void UserControl1::Replot()
{
    m_plot->replot();
}

// Compares the wanted state with the layout itself, so a repeated call neither adds the rect twice
// nor takes out what is not there.
void UserControl1::SetNicholsLayout(bool show)
{
    QCPLayoutGrid* top = m_plot->plotLayout();
    const bool inLayout =
        top->elementCount() > 1 && top->hasElement(0, 1) && top->element(0, 1) == m_nicholsRect;
    // Outside the layout the rect still belongs to the plot and would go on being drawn, so
    // visibility is switched as well.
    m_nicholsRect->setVisible(show);
    for (QCPAxis* axis : m_nicholsRect->axes())
        axis->setVisible(show);
    if (show && !inLayout) {
        top->addElement(0, 1, m_nicholsRect);
        // Needs the second column to exist, so it follows addElement. The gain and phase plots get
        // 1.6 / 2.6, about 62 % of the width.
        top->setColumnStretchFactors({1.6, 1.0});
    } else if (!show && inLayout) {
        top->take(m_nicholsRect);
        // take leaves an empty column behind, which would keep its share of the width.
        top->simplify();
    }
}

void UserControl1::Clear()
{
    m_gain.clear();
    m_phase.clear();
    m_open.clear();
    m_gainGraph->data()->clear();
    m_phaseGraph->data()->clear();
    m_openGainGraph->data()->clear();
    m_openPhaseGraph->data()->clear();
    m_nicholsCurve->data()->clear();
    m_resonanceValid = false;
    m_resonance[0] = m_resonance[1] = 0;
    RemoveDecorations();
    m_view = View::None;
    Replot();
}

void UserControl1::AddGainData(float freq, float gain)
{
    m_gain.push_back({freq, gain});
    // The resonances depend on the gain alone, so AddPhaseData needs no such line.
    m_resonanceValid = false;
}

void UserControl1::AddPhaseData(float freq, float phase)
{
    m_phase.push_back({freq, phase});
}

void UserControl1::AddOpenPhaseData(float freq, float closePhase, float closeGain, float openPhase,
                                    float openGain)
{
    m_open.push_back({freq, closePhase, closeGain, openPhase, openGain});
}

void UserControl1::ShowMarker(bool show)
{
    m_bMarker = show;
    const QCPScatterStyle style = show ? QCPScatterStyle(QCPScatterStyle::ssCircle, 4) : QCPScatterStyle();
    for (QCPGraph* g : {m_gainGraph, m_phaseGraph, m_openGainGraph, m_openPhaseGraph})
        g->setScatterStyle(style);
    m_nicholsCurve->setScatterStyle(style);
    Replot();
}

void UserControl1::ShowMechanicalView()
{
    m_view = View::Mechanical;
    QVector<double> gf, gv, pf, pv;
    for (const Point& p : m_gain) {
        gf.push_back(p.f);
        gv.push_back(p.v);
    }
    for (const Point& p : m_phase) {
        pf.push_back(p.f);
        pv.push_back(p.v);
    }
    m_gainGraph->setData(gf, gv);
    m_phaseGraph->setData(pf, pv);
    m_openGainGraph->data()->clear();
    m_openPhaseGraph->data()->clear();
    m_nicholsCurve->data()->clear();
    // With no points the axes keep their ranges. The phase plot's frequency axis needs no rescale
    // of its own: it follows the gain plot's through the connection made in the constructor.
    if (!gf.isEmpty()) {
        // The argument true counts visible plottables only, so a hidden comparison line does not
        // stretch the range, while a shown one does.
        m_gainRect->axis(QCPAxis::atBottom)->rescale(true);
        m_gainRect->axis(QCPAxis::atLeft)->rescale(true);
        m_phaseRect->axis(QCPAxis::atLeft)->rescale(true);
    }
    Replot();
}

void UserControl1::ShowOpenCloseView()
{
    m_view = View::OpenClose;
    QVector<double> f, cg, cp, og, op, idx;
    for (const OpenPoint& p : m_open) {
        f.push_back(p.f);
        cg.push_back(p.closeGain);
        cp.push_back(p.closePhase);
        og.push_back(p.openGain);
        op.push_back(p.openPhase);
        // The size before the append is the point's number: 0, 1, 2 and so on. The curve joins the
        // points in this order, the order of the AddOpenPhaseData calls.
        idx.push_back(idx.size());
    }
    m_gainGraph->setData(f, cg);
    m_phaseGraph->setData(f, cp);
    m_openGainGraph->setData(f, og);
    m_openPhaseGraph->setData(f, op);
    m_nicholsCurve->setData(idx, op, og);
    if (!f.isEmpty()) {
        m_gainRect->axis(QCPAxis::atBottom)->rescale(true);
        m_gainRect->axis(QCPAxis::atLeft)->rescale(true);
        m_phaseRect->axis(QCPAxis::atLeft)->rescale(true);
        m_nicholsRect->axis(QCPAxis::atBottom)->rescale(true);
        m_nicholsRect->axis(QCPAxis::atLeft)->rescale(true);
    }
    Replot();
}

void UserControl1::ShowNichols(bool show)
{
    // The destructor reads m_bNichols to tell whether the rect is out of the layout, so the flag
    // and the layout must change together.
    m_bNichols = show;
    SetNicholsLayout(show);
    for (auto& [key, line] : m_lines) {
        (void)key;
        if (line.nichols && !show)
            line.nichols->setVisible(false);
    }
    Replot();
}

// Looks for local maxima in the gain points and ranks them by how far they stand above the minima
// beside them. With gains 0, 8, 2, 6, 1 dB at 10, 50, 100, 200, 400 Hz, the peak at 50 stands 8 -
// 2 = 6 above and the one at 200 stands 6 - 2 = 4 above; both pass the 3 dB limit and the result
// is 50, 200.
void UserControl1::FindResonances()
{
    // The result is kept until a gain point is added or Clear is called.
    if (m_resonanceValid)
        return;
    m_resonanceValid = true;
    m_resonance[0] = m_resonance[1] = 0;
    // The walk below needs rising frequencies; sorting a copy leaves the stored order alone.
    std::vector<Point> pts = m_gain;
    std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.f < b.f; });
    const int n = static_cast<int>(pts.size());
    struct Peak
    {
        double f, prominence, gain;
    };
    std::vector<Peak> peaks;
    // The first and last points cannot be peaks, having a neighbour on one side only.
    for (int i = 1; i + 1 < n; ++i) {
        // A plateau counts once, at its first point.
        if (!(pts[i].v > pts[i - 1].v && pts[i].v >= pts[i + 1].v))
            continue;
        // j ends on the first point behind the plateau. If that is higher, as in 1, 4, 4, 6, the
        // plateau is a step on a rising flank and no peak.
        int j = i + 1;
        while (j + 1 < n && pts[j].v == pts[i].v)
            ++j;
        if (j < n && pts[j].v > pts[i].v)
            continue;
        // The minima beside it: walk down each flank while it keeps falling.
        int l = i - 1;
        while (l > 0 && pts[l - 1].v <= pts[l].v)
            --l;
        int r = j;
        while (r + 1 < n && pts[r + 1].v <= pts[r].v)
            ++r;
        // Measured from the higher of the two: on a falling curve the lower one would be the far end
        // of the curve and make every ripple a resonance.
        const double prominence = pts[i].v - std::max(pts[l].v, pts[r].v);
        if (prominence >= kPeakProminenceDb)
            peaks.push_back({pts[i].f, prominence, pts[i].v});
    }
    // The two most prominent peaks, the higher of them first.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
    // No more than two may remain, as the loop below writes one m_resonance entry per peak.
    if (peaks.size() > 2)
        peaks.resize(2);
    // "First" therefore means the higher gain, not the lower frequency or the greater prominence.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Peak& a, const Peak& b) { return a.gain > b.gain; });
    for (std::size_t k = 0; k < peaks.size(); ++k)
        m_resonance[k] = static_cast<int>(std::lround(peaks[k].f));
}

// Computed on demand and rounded to whole Hz; 0 means no such peak.
int UserControl1::GetFirstResonateFrequnce()
{
    FindResonances();
    return m_resonance[0];
}

int UserControl1::GetSecondResonateFrequnce()
{
    FindResonances();
    return m_resonance[1];
}

void UserControl1::CreateLine(const QString& key, const QColor& color, const double* gain,
                              const double* phase, const double* freq, const double* openGain,
                              const double* openPhase, int count)
{
    // Both halves of an old line go first: overwriting the map entry would lose the pointers to
    // its graphs and leave them in the plot. Refused arguments therefore still delete the old
    // line.
    RemoveCompareline(key);
    RemoveNicholsLine(key);
    // A count of 0 passes even with null arrays and creates an empty line.
    if (count < 0 || (count > 0 && (!gain || !phase || !freq)))
        return;
    std::vector<double> f(freq, freq + count), g(gain, gain + count), p(phase, phase + count);
    CompareLine line;
    QPen pen(color, 1.2);
    line.gain = m_plot->addGraph(m_gainRect->axis(QCPAxis::atBottom), m_gainRect->axis(QCPAxis::atLeft));
    line.gain->setPen(pen);
    line.gain->setData(Keys(f), Keys(g));
    line.phase = m_plot->addGraph(m_phaseRect->axis(QCPAxis::atBottom), m_phaseRect->axis(QCPAxis::atLeft));
    line.phase->setPen(pen);
    line.phase->setData(Keys(f), Keys(p));
    if (openGain && openPhase) {
        line.nichols =
            new QCPCurve(m_nicholsRect->axis(QCPAxis::atBottom), m_nicholsRect->axis(QCPAxis::atLeft));
        line.nichols->setPen(pen);
        QVector<double> idx(count);
        for (int i = 0; i < count; ++i)
            idx[i] = i;
        line.nichols->setData(idx, QVector<double>(openPhase, openPhase + count),
                              QVector<double>(openGain, openGain + count));
    }
    m_lines[key] = line;
    Replot();
}

void UserControl1::CreateCompareLine(const QString& key, unsigned char red, unsigned char green,
                                     unsigned char blue, const double* gain, const double* phase,
                                     const double* freq, int count)
{
    CreateLine(key, QColor(red, green, blue), gain, phase, freq, nullptr, nullptr, count);
}

void UserControl1::CreateCompareLine(const QString& key, unsigned char red, unsigned char green,
                                     unsigned char blue, const double* gain, const double* phase,
                                     const double* freq, const double* openGain, const double* openPhase,
                                     int count)
{
    CreateLine(key, QColor(red, green, blue), gain, phase, freq, openGain, openPhase, count);
}

void UserControl1::CreateGainLine(const QString& key, unsigned char red, unsigned char green,
                                  unsigned char blue, const double* gain, const double* phase,
                                  const double* freq, int count)
{
    CreateLine(key, QColor(red, green, blue), gain, phase, freq, nullptr, nullptr, count);
}

void UserControl1::ShowCompareline(const QString& key, bool show)
{
    auto it = m_lines.find(key);
    // Gain and phase are created and removed as a pair, so testing gain covers both.
    if (it == m_lines.end() || !it->second.gain)
        return;
    it->second.gain->setVisible(show);
    it->second.phase->setVisible(show);
    Replot();
}

void UserControl1::ShowNicholsCompareLine(const QString& key, bool show)
{
    auto it = m_lines.find(key);
    if (it == m_lines.end() || !it->second.nichols)
        return;
    it->second.nichols->setVisible(show);
    Replot();
}

void UserControl1::RemoveCompareline(const QString& key)
{
    auto it = m_lines.find(key);
    if (it == m_lines.end())
        return;
    if (it->second.gain) {
        m_plot->removeGraph(it->second.gain);
        m_plot->removeGraph(it->second.phase);
        it->second.gain = it->second.phase = nullptr;
    }
    // The entry goes when both halves are gone. After CreateLine with open-loop data and then
    // RemoveCompareline, the key stays for its Nichols curve until RemoveNicholsLine.
    if (!it->second.nichols)
        m_lines.erase(it);
    Replot();
}

void UserControl1::RemoveNicholsLine(const QString& key)
{
    auto it = m_lines.find(key);
    if (it == m_lines.end())
        return;
    if (it->second.nichols) {
        // removePlottable deletes the curve, so the pointer must be nulled for the later tests.
        m_plot->removePlottable(it->second.nichols);
        it->second.nichols = nullptr;
    }
    if (!it->second.gain)
        m_lines.erase(it);
    Replot();
}

std::vector<QString> UserControl1::CompareKeys() const
{
    std::vector<QString> keys;
    for (const auto& [key, line] : m_lines) {
        (void)line;
        // Includes keys of which only one half is left.
        keys.push_back(key);
    }
    return keys;
}

bool UserControl1::HasCompareLine(const QString& key) const
{
    auto it = m_lines.find(key);
    return it != m_lines.end() && it->second.gain;
}

bool UserControl1::IsCompareLineShown(const QString& key) const
{
    auto it = m_lines.find(key);
    return it != m_lines.end() && it->second.gain && it->second.gain->visible();
}

bool UserControl1::HasNicholsLine(const QString& key) const
{
    auto it = m_lines.find(key);
    return it != m_lines.end() && it->second.nichols;
}

bool UserControl1::IsNicholsLineShown(const QString& key) const
{
    auto it = m_lines.find(key);
    return it != m_lines.end() && it->second.nichols && it->second.nichols->visible();
}

QColor UserControl1::CompareLineColor(const QString& key) const
{
    auto it = m_lines.find(key);
    if (it == m_lines.end())
        return {};
    if (it->second.gain)
        return it->second.gain->pen().color();
    return it->second.nichols ? it->second.nichols->pen().color() : QColor();
}

int UserControl1::DrawnGainPointCount() const
{
    // Counts what the graph got at the last view call, not the points stored since.
    return m_gainGraph->data()->size();
}

void UserControl1::InvalidatePlot()
{
    // Views None and Mechanical are rebuilt from the stored points, which also turns None into
    // Mechanical; the open-loop view is only redrawn with the data it has.
    if (m_view != View::OpenClose)
        ShowMechanicalView();
    else
        Replot();
}

// removeItem deletes the items, so the list is emptied and the pointers are nulled; the computed
// values shown in the labels are reset with them.
void UserControl1::RemoveDecorations()
{
    for (QCPAbstractItem* item : m_decorations)
        m_plot->removeItem(item);
    m_decorations.clear();
    auto drop = [this](auto*& item) {
        if (item) {
            m_plot->removeItem(item);
            item = nullptr;
        }
    };
    drop(m_line6Db);
    drop(m_line30);
    drop(m_closeArea);
    m_bandwidthHz = 0.0;
    m_gainMarginDb = m_phaseMarginDeg = std::numeric_limits<double>::quiet_NaN();
    m_gainMaxLabel.clear();
}

QCPItemText* UserControl1::AddLabel(QCPAxisRect* rect, const QString& text, double x, double y)
{
    // Labels of one rect stack downwards.
    int stacked = 0;
    for (QCPAbstractItem* item : m_decorations)
        if (auto* other = qobject_cast<QCPItemText*>(item); other && other->clipAxisRect() == rect)
            ++stacked;
    // With y = 0.04 the second label lands at 0.13 and the third at 0.22 of the rect's height. The
    // count is taken before push_back, so the label does not count itself.
    y += 0.09 * stacked;
    auto* label = new QCPItemText(m_plot);
    label->setClipAxisRect(rect);
    // A position as a fraction of the rect keeps the label in place when the axes are zoomed or
    // rescaled.
    label->position->setType(QCPItemPosition::ptAxisRectRatio);
    label->position->setAxisRect(rect);
    label->position->setCoords(x, y);
    // x and y name the upper right corner, so the text grows leftwards from 0.98.
    label->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setText(text);
    label->setColor(Qt::darkBlue);
    label->setBrush(QColor(255, 255, 255, 220));
    label->setPadding(QMargins(3, 2, 3, 2));
    m_decorations.push_back(label);
    return label;
}

void UserControl1::ShowBandwidth()
{
    std::vector<Point> pts = m_gain;
    std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.f < b.f; });
    m_bandwidthHz = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        // Only a fall through -3 dB counts, and only the first one. A curve that is below -3 dB
        // from the start gives none unless it rises first.
        if (pts[i - 1].v >= -3.0 && pts[i].v < -3.0) {
            m_bandwidthHz = CrossingX(pts[i - 1].f, pts[i - 1].v, pts[i].f, pts[i].v, -3.0);
            break;
        }
    }
    if (m_bandwidthHz <= 0.0) {
        AddLabel(m_gainRect, QStringLiteral("Bandwidth: --"), 0.98, 0.04);
        return;
    }
    auto* line = new QCPItemStraightLine(m_plot);
    line->setClipAxisRect(m_gainRect);
    line->point1->setAxes(m_gainRect->axis(QCPAxis::atBottom), m_gainRect->axis(QCPAxis::atLeft));
    line->point2->setAxes(m_gainRect->axis(QCPAxis::atBottom), m_gainRect->axis(QCPAxis::atLeft));
    // Two points at the same frequency make the line vertical; it runs through the whole height,
    // whatever the two dB values.
    line->point1->setCoords(m_bandwidthHz, -3.0);
    line->point2->setCoords(m_bandwidthHz, 0.0);
    line->setPen(QPen(Qt::darkGreen, 1, Qt::DashLine));
    m_decorations.push_back(line);
    AddLabel(m_gainRect, QStringLiteral("Bandwidth: %1 Hz").arg(m_bandwidthHz, 0, 'f', 1), 0.98, 0.04);
}

void UserControl1::ShowMargin()
{
    std::vector<Point> g = m_gain, p = m_phase;
    auto byF = [](const Point& a, const Point& b) { return a.f < b.f; };
    std::stable_sort(g.begin(), g.end(), byF);
    std::stable_sort(p.begin(), p.end(), byF);
    auto valueAt = [](const std::vector<Point>& pts, double f) {
        auto it =
            std::lower_bound(pts.begin(), pts.end(), f, [](const Point& a, double x) { return a.f < x; });
        // Outside the measured range the nearest end value is used. back() needs a point, which
        // the empty test below ensures.
        if (it == pts.end())
            return pts.back().v;
        if (it == pts.begin() || it->f == f)
            return it->v;
        auto prev = it - 1;
        // lower_bound makes prev->f smaller than f and it->f not smaller, so the divisor is above
        // 0.
        return prev->v + (it->v - prev->v) * (f - prev->f) / (it->f - prev->f);
    };
    m_gainMarginDb = m_phaseMarginDeg = std::numeric_limits<double>::quiet_NaN();
    if (!g.empty() && !p.empty()) {
        // Gain margin at the phase crossover (-180 degrees), phase margin at the gain crossover (0 dB).
        for (std::size_t i = 1; i < p.size(); ++i) {
            if (p[i - 1].v > -180.0 && p[i].v <= -180.0) {
                const double f = CrossingX(p[i - 1].f, p[i - 1].v, p[i].f, p[i].v, -180.0);
                // A gain of -12 dB at the crossover is a margin of 12 dB.
                m_gainMarginDb = -valueAt(g, f);
                break;
            }
        }
        for (std::size_t i = 1; i < g.size(); ++i) {
            if (g[i - 1].v >= 0.0 && g[i].v < 0.0) {
                const double f = CrossingX(g[i - 1].f, g[i - 1].v, g[i].f, g[i].v, 0.0);
                // A phase of -135 degrees gives a margin of 45.
                m_phaseMarginDeg = 180.0 + valueAt(p, f);
                break;
            }
        }
    }
    auto text = [](double v, const char* unit) {
        return std::isnan(v) ? QStringLiteral("--") : QStringLiteral("%1 %2").arg(v, 0, 'f', 1).arg(unit);
    };
    AddLabel(m_gainRect, QStringLiteral("Gain margin: ") + text(m_gainMarginDb, "dB"), 0.98, 0.04);
    AddLabel(m_phaseRect, QStringLiteral("Phase margin: ") + text(m_phaseMarginDeg, "deg"), 0.98, 0.04);
}

void UserControl1::ShowGainMaxLimitLabel()
{
    if (m_gain.empty()) {
        m_gainMaxLabel = QStringLiteral("Max gain: --");
    } else {
        const auto it = std::max_element(m_gain.begin(), m_gain.end(),
                                         [](const Point& a, const Point& b) { return a.v < b.v; });
        m_gainMaxLabel =
            QStringLiteral("Max gain: %1 dB at %2 Hz").arg(it->v, 0, 'f', 2).arg(it->f, 0, 'f', 1);
    }
    AddLabel(m_gainRect, m_gainMaxLabel, 0.98, 0.04);
}

void UserControl1::Show6DbLine(bool show)
{
    // Removed and made anew, so a second call with true leaves one line. The pointer doubles as
    // the on/off state. There is no replot here: the change appears with the next one.
    if (m_line6Db) {
        m_plot->removeItem(m_line6Db);
        m_line6Db = nullptr;
    }
    if (show) {
        m_line6Db = new QCPItemStraightLine(m_plot);
        m_line6Db->setClipAxisRect(m_gainRect);
        m_line6Db->point1->setAxes(m_gainRect->axis(QCPAxis::atBottom), m_gainRect->axis(QCPAxis::atLeft));
        m_line6Db->point2->setAxes(m_gainRect->axis(QCPAxis::atBottom), m_gainRect->axis(QCPAxis::atLeft));
        m_line6Db->point1->setCoords(1.0, -6.0);
        m_line6Db->point2->setCoords(10.0, -6.0);
        m_line6Db->setPen(QPen(Qt::magenta, 1, Qt::DashLine));
    }
}

void UserControl1::ShowAngle30Line(bool show)
{
    if (m_line30) {
        m_plot->removeItem(m_line30);
        m_line30 = nullptr;
    }
    if (show) {
        // 30 degrees of phase margin.
        m_line30 = new QCPItemStraightLine(m_plot);
        m_line30->setClipAxisRect(m_phaseRect);
        m_line30->point1->setAxes(m_phaseRect->axis(QCPAxis::atBottom), m_phaseRect->axis(QCPAxis::atLeft));
        m_line30->point2->setAxes(m_phaseRect->axis(QCPAxis::atBottom), m_phaseRect->axis(QCPAxis::atLeft));
        m_line30->point1->setCoords(1.0, -150.0);
        m_line30->point2->setCoords(10.0, -150.0);
        m_line30->setPen(QPen(Qt::magenta, 1, Qt::DashLine));
    }
}

void UserControl1::ShowCloseLoopArea(bool show)
{
    if (m_closeArea) {
        m_plot->removeItem(m_closeArea);
        m_closeArea = nullptr;
    }
    if (show) {
        // The band within 3 dB of unity gain, across the whole frequency range.
        m_closeArea = new QCPItemRect(m_plot);
        m_closeArea->setClipAxisRect(m_gainRect);
        // Both corners mix two kinds of coordinate: x as a fraction of the rect, so 0 to 1 spans
        // the width at any zoom, and y in dB. The fraction needs the axis rect, the dB value needs
        // the axes.
        for (QCPItemPosition* pos : {m_closeArea->topLeft, m_closeArea->bottomRight}) {
            pos->setAxisRect(m_gainRect);
            pos->setAxes(m_gainRect->axis(QCPAxis::atBottom), m_gainRect->axis(QCPAxis::atLeft));
            pos->setTypeX(QCPItemPosition::ptAxisRectRatio);
            pos->setTypeY(QCPItemPosition::ptPlotCoords);
        }
        m_closeArea->topLeft->setCoords(0.0, 3.0);
        m_closeArea->bottomRight->setCoords(1.0, -3.0);
        m_closeArea->setPen(Qt::NoPen);
        m_closeArea->setBrush(QColor(120, 200, 120, 60));
    }
}

bool UserControl1::Is6DbLineShown() const
{
    return m_line6Db != nullptr;
}

bool UserControl1::IsAngle30LineShown() const
{
    return m_line30 != nullptr;
}

bool UserControl1::IsCloseLoopAreaShown() const
{
    return m_closeArea != nullptr;
}

QString UserControl1::GainMaxLabel() const
{
    // Empty until ShowGainMaxLimitLabel has run, and again after Clear.
    return m_gainMaxLabel;
}

} // namespace frf
