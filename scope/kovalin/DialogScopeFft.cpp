/*
 * Computes an amplitude spectrum for each sample curve and draws the spectra as stacked panes in
 * one chart, with marked peaks and a mouse readout. SetData turns the samples into curves, the
 * first show calls OnInitDialog, and BuildSpectra lays out the panes in one pass and fills them in
 * a second. Curves and m_fSamplePeriod have to be in place before that first show, because the
 * chart is built once. RunResonanceDialog takes these steps in order after RefuseTooLongPick has
 * accepted the length.
 */
#include "DialogScopeFft.h"

#include "platform/Colorref.h"
#include "platform/UserPrompt.h"

#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

#include <qcustomplot.h>

#include <algorithm>

namespace kovalin {

namespace {

// Scales the current tick font to two thirds, for instance from 9 points to 6. A second call on
// the same axis would shrink it again.
void ShrinkTickLabels(QCPAxis* axis)
{
    QFont f = axis->tickLabelFont();
    f.setPointSizeF(f.pointSizeF() * 2.0 / 3.0);
    axis->setTickLabelFont(f);
}

} // namespace

CDialogScopeFft::CDialogScopeFft(QWidget* parent, SpectrumStyle style) : QDialog(parent), m_style(style)
{
    setObjectName(QString::number(IDD_SCOPE_FFT));
    setWindowTitle(QStringLiteral("Dialog"));
    // 751 x 348 dialog units of an 8-point dialog font.
    resize(1127, 565);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_wndChart = new QCustomPlot(this);
    m_wndChart->setObjectName(QString::number(IDC_SCOPE_FFT_CHART));
    m_wndChart->setGeometry(10, 11, 1105, 543);
    connect(m_wndChart, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* e) { OnChartMouseTrack(e->position().toPoint()); });
}

CDialogScopeFft::~CDialogScopeFft() = default;

void CDialogScopeFft::SetData(const std::vector<float>& samples, const QStringList& names,
                              const std::vector<COLORREF>& colors)
{
    if (names.isEmpty())
        return;
    // The count goes through a local and is stored back, so whatever length MakeCurves leaves in
    // it is the one ComputeSpectrum receives later.
    int points = m_nPoints;
    m_arrCurves = MakeCurves(samples, names, colors, points);
    m_nPoints = points;
}

void CDialogScopeFft::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CDialogScopeFft::OnInitDialog()
{
    // showEvent comes with every show; without this guard a second one would append further panes,
    // series and spectra to the lists.
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    setWindowTitle(QStringLiteral("共振点分析"));
    BuildSpectra();
}

// Gives null for an index outside the list, a negative one included, and therefore for every index
// before the first show. The sign is tested before the cast, which would turn -1 into a huge
// unsigned number.
QCPAxisRect* CDialogScopeFft::Pane(int index) const
{
    return index >= 0 && std::size_t(index) < m_panes.size() ? m_panes[std::size_t(index)] : nullptr;
}

QCPGraph* CDialogScopeFft::Series(int index) const
{
    return index >= 0 && std::size_t(index) < m_series.size() ? m_series[std::size_t(index)] : nullptr;
}

void CDialogScopeFft::BuildSpectra()
{
    QCustomPlot* chart = m_wndChart;
    chart->setInteractions(QCP::Interactions());

    if (m_style.readout) {
        m_pReadout = new QLabel(QStringLiteral("--"), chart);
        m_pReadout->setObjectName(QStringLiteral("readout"));
        QFont font = m_pReadout->font();
        font.setPointSize(16);
        font.setWeight(QFont::Normal);
        m_pReadout->setFont(font);
        // Wide enough for the longest frequency with its decimals, in the font it is drawn with.
        const QFontMetrics metrics(font);
        const int readoutWidth = std::max(150, metrics.horizontalAdvance(ReadoutText(true, 99999.999)) +
                                                   2 * metrics.averageCharWidth());
        m_pReadout->setGeometry(80, 10, readoutWidth, std::max(30, metrics.height() + 6));
        m_pReadout->setStyleSheet(QStringLiteral(
            "QLabel { color: black; background: rgb(176,196,222); border: 1px solid rgb(176,196,222); }"));
        m_pReadout->raise();
        m_pReadout->show();
    }

    // One axis rect per channel, stacked; the legend in a row above them.
    chart->legend->setVisible(true);
    // The legend starts out inside the default axis rect, and clear() deletes that rect with its
    // contents. Taking the legend out first keeps it alive for row 0 of the new layout.
    chart->axisRect()->insetLayout()->take(chart->legend);
    chart->plotLayout()->clear();
    if (m_arrCurves.empty()) {
        chart->replot();
        return;
    }
    chart->plotLayout()->addElement(0, 0, chart->legend);
    chart->legend->setFillOrder(QCPLegend::foColumnsFirst);
    chart->legend->setBorderPen(Qt::NoPen);
    const int legendLeft = m_pReadout ? m_pReadout->geometry().right() + 20 : 7; // clear of the readout
    chart->legend->setMargins(QMargins(legendLeft, 4, 7, 4));
    // QCustomPlot wants a stretch factor above zero. A tiny one leaves the spare height to the
    // panes and the legend row near its minimum.
    chart->plotLayout()->setRowStretchFactor(0, 0.001);

    const std::vector<int> percents = PanePercents(int(m_arrCurves.size()));
    // All logarithmic panes share this ticker through the shared pointer; with a linear axis each
    // pane keeps its default one.
    QSharedPointer<QCPAxisTickerLog> ticker(new QCPAxisTickerLog);
    ticker->setLogBase(10);
    for (std::size_t i = 0; i < m_arrCurves.size(); ++i) {
        scope::CCurveBase& curve = *m_arrCurves[i];
        auto* pane = new QCPAxisRect(chart);
        // Row 0 belongs to the legend, so curve i goes to row i + 1: three curves take rows 1 to
        // 3, and only the pane in row 3 carries the Hz label.
        chart->plotLayout()->addElement(int(i) + 1, 0, pane);
        chart->plotLayout()->setRowStretchFactor(int(i) + 1, percents[i]);
        QCPAxis* x = pane->axis(QCPAxis::atBottom);
        QCPAxis* y = pane->axis(QCPAxis::atLeft);
        if (m_style.logFrequency) {
            x->setScaleType(QCPAxis::stLogarithmic);
            x->setTicker(ticker);
        }
        if (i + 1 == m_arrCurves.size())
            x->setLabel(QStringLiteral("Hz"));
        y->setLabel(QStringLiteral("幅值"));
        ShrinkTickLabels(y);
        for (QCPAxis* a : pane->axes())
            a->grid()->setVisible(true);

        QCPGraph* series = chart->addGraph(x, y);
        series->setName(curve.GetName());
        series->setPen(QPen(ColorFromColorref(curve.GetColor())));
        series->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 2));
        // Keeps the series with its curve so that the second loop can fetch it again. The chart
        // owns the graph.
        curve.SetUserData(series);
        m_panes.push_back(pane);
        m_series.push_back(series);
    }

    for (std::size_t j = 0; j < m_arrCurves.size(); ++j) {
        scope::CCurveBase& curve = *m_arrCurves[j];
        const ChannelSpectrum s =
            ComputeSpectrum(curve, m_fSamplePeriod, m_nPoints, m_style.singlePeakCounts);
        auto* series = static_cast<QCPGraph*>(curve.GetUserData());
        QCPAxisRect* pane = m_panes[j];
        if (series) {
            series->data()->clear();
            // The last argument promises sorted keys, which spares QCustomPlot the sorting; the
            // frequencies must therefore come in ascending order.
            series->setData(QVector<double>(s.frequencies.begin(), s.frequencies.end()),
                            QVector<double>(s.amplitudes.begin(), s.amplitudes.end()), true);
            series->rescaleValueAxis(false, true);
            // Marked points: a dark green marker and the frequency label, up and to the left.
            std::vector<int> shown;
            // A bin that is listed twice gets one marker and one label.
            for (int p : s.marked) {
                if (std::find(shown.begin(), shown.end(), p) != shown.end())
                    continue;
                shown.push_back(p);
                const double f = s.frequencies[std::size_t(p)];
                const double a = s.amplitudes[std::size_t(p)];
                QCPGraph* marker = chart->addGraph(series->keyAxis(), series->valueAxis());
                // Each marker is a graph of its own, and addGraph has entered it in the legend.
                // Removing it leaves one entry per channel.
                marker->removeFromLegend();
                marker->setLineStyle(QCPGraph::lsNone);
                marker->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(QColor(0, 100, 0)),
                                                        QBrush(QColor(0, 100, 0)), 8));
                marker->addData(f, a);
                auto* label = new QCPItemText(chart);
                label->setClipAxisRect(pane);
                label->setClipToAxisRect(true);
                label->position->setAxes(series->keyAxis(), series->valueAxis());
                label->position->setCoords(f, a);
                label->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
                // The text's bottom right corner is anchored at the point; the padding of 6 to the
                // right and 8 below keeps the letters clear of the diamond.
                label->setPadding(QMargins(0, 0, 6, 8));
                label->setColor(ColorFromColorref(curve.GetColor()));
                label->setText(QString::asprintf("%.3f", f).prepend(QStringLiteral("频率：")));
            }
        }
        // The frequency range is set even for a curve too short for any bin.
        pane->axis(QCPAxis::atBottom)->setRange(3.0 * s.df, double(s.half) * s.df);
        // Appended in channel order, so m_spectra[j], m_panes[j] and m_series[j] describe the same
        // channel.
        m_spectra.push_back(s);
    }
    chart->replot();
}

void CDialogScopeFft::OnChartMouseTrack(const QPoint& pos)
{
    // The idle text stays when the mouse is over no pane, for instance over the legend row.
    QString text = ReadoutText(false, 0);
    for (QCPAxisRect* pane : m_panes) {
        if (pane->rect().contains(pos)) {
            text = ReadoutText(true, pane->axis(QCPAxis::atBottom)->pixelToCoord(pos.x()));
            break;
        }
    }
    if (m_pReadout)
        m_pReadout->setText(text);
}

bool RefuseTooLongPick(QWidget* parent, int samplesPerChannel)
{
    // The zero-extended length is what the limit applies to, so a pick is judged by its padded
    // size and not by its raw count.
    if (PaddedLength(samplesPerChannel) <= kMaxSpectrumPoints)
        return false;
    // Refused rather than decimated: a decimated spectrum would hide the resonances above the new
    // Nyquist frequency.
    platform::MessageBox(parent,
                         QStringLiteral("所选区间过长：每个通道最多分析 %1 个采样点。\nThe selected range is "
                                        "too long: at most %1 samples per channel can be analysed.")
                             .arg(kMaxSpectrumPoints),
                         QString(), MB_OK | MB_ICONWARNING);
    return true;
}

void RunResonanceDialog(QWidget* parent, const std::vector<float>& samples, const QStringList& names,
                        const std::vector<COLORREF>& colors, float samplePeriodMs)
{
    // The test for names comes first because their number is the divisor. With 4000 samples and 4
    // names each channel has 1000.
    if (names.isEmpty() || RefuseTooLongPick(parent, int(samples.size() / std::size_t(names.size()))))
        return;
    CDialogScopeFft dialog(parent);
    dialog.SetData(samples, names, colors);
    dialog.m_fSamplePeriod = samplePeriodMs;
    dialog.exec();
}

} // namespace kovalin
